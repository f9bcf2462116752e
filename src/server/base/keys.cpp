#include "server/base/keys.h"

#include "server/base/secrets.h"
#include "server/base/store.h"

namespace quimbly::server {

Keys loadKeys(Store& store, Runtime& runtime) {
    return store.atomically([&runtime](Database& db) {
        const auto keep = [&db](const std::string& name, const std::string& fresh) {
            Query(db, "INSERT OR IGNORE INTO keys VALUES (?, ?)", name, fresh).run();
            Query stored(db, "SELECT value FROM keys WHERE name = ?", name);
            stored.next();
            return stored.text(0);
        };
        return Keys{
            .psAppId = keep("psAppId", randomAlphanumeric(runtime, 40)),
            .psApiKey = keep("psApiKey", randomAlphanumeric(runtime, 40)),
            .publishKey = keep("publishKey", "pub-c-" + randomUuid(runtime)),
            .subscribeKey = keep("subscribeKey", "sub-c-" + randomUuid(runtime)),
            .pbAppId = keep("pbAppId", randomHex(runtime, 24)),
            .pbSecretId = keep("pbSecretId", randomHex(runtime, 32)),
            .mcApiKey = keep("mcApiKey", randomUuid(runtime)),
            .clientIdSP = keep("clientIdSP", randomHex(runtime, 32)),
            .secretKeySP = keep("secretKeySP", randomHex(runtime, 32)),
            .signingKey = keep("signingKey", randomAlphanumeric(runtime, 48)),
        };
    });
}

}  // namespace quimbly::server
