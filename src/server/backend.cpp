#include "server/backend.h"

#include <optional>
#include <stdexcept>

#include <sodium.h>

#include "server/base/held_polls.h"
#include "server/base/scoped_runtime.h"
#include "server/base/url.h"
#include "server/cloud/cloud_service.h"
#include "server/demo/assets.h"
#include "server/demo/music_services.h"
#include "server/demo/social_network.h"
#include "server/files/file_server.h"
#include "server/push/push_service.h"
#include "server/realtime/realtime_service.h"

namespace quimbly::server {
namespace {

/// Well below the connections that an address may open, so that those that wait for news never take all.
constexpr size_t kHeldPollsPerAddress = 64;

}  // namespace

struct Backend::Services {
    Services(const BackendOptions& options, Runtime& host)
        : url(options.publicUrl),
          runtime(host),
          router(runtime),
          store(options.dataDir, !options.throwaway, runtime),
          context{runtime, router, store, loadKeys(store, runtime), url.base, heldPolls},
          realtime(context),
          push(context),
          cloud(context, options,
                [this](std::string_view token) { return social ? social->holderOf(token) : std::nullopt; }) {
        addFileServer(context);
        if (options.demoDir.empty()) return;
        social.emplace(context);
        addMusicServices(context);
        addDemoAssets(context, options.demoDir);
    }

    PublicUrl url;
    ScopedRuntime runtime;
    Router router;
    Store store;
    HeldPolls heldPolls{kHeldPollsPerAddress};
    Context context;
    RealtimeService realtime;
    PushService push;
    CloudService cloud;
    std::optional<SocialNetwork> social;
};

Backend::Backend(const BackendOptions& options, Runtime& runtime) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    services_ = std::make_unique<Services>(options, runtime);
}

Backend::~Backend() = default;

Cancel Backend::handle(Request request, Reply reply) {
    Router::Destination destination = destinationOf(request.method, request.target);
    return handle(std::move(request), std::move(destination), std::move(reply));
}

Cancel Backend::handle(Request request, Router::Destination destination, Reply reply) {
    Cancel pending = services_->router.handle(std::move(request), std::move(destination), std::move(reply));
    // Most calls are answered at once, and those need no guard that would cost an allocation.
    if (!pending) return [] {};
    return services_->runtime.guard(std::move(pending));
}

Router::Destination Backend::destinationOf(std::string_view method, std::string_view target) const {
    return services_->router.destinationOf(method, target);
}

size_t Backend::bodyLimit(const Router::Destination& destination) const {
    return services_->router.bodyLimit(destination);
}

Response Backend::refusal(const Router::Destination& destination, int status, std::string_view text) const {
    return services_->router.refusal(destination, status, text);
}

void Backend::admit(Request head, std::function<void(Admission)> done) {
    Router::Destination destination = destinationOf(head.method, head.target);
    admit(std::move(head), std::move(destination), std::move(done));
}

void Backend::admit(Request head, Router::Destination destination, std::function<void(Admission)> done) {
    services_->router.admit(std::move(head), std::move(destination), std::move(done));
}

bool Backend::answerAHeldPollEarly() {
    return services_->heldPolls.answerOneEarly();
}

std::string Backend::clientSettings() const {
    const Keys& keys = services_->context.keys;
    const PublicUrl& url = services_->url;
    const Json settings = {
        {"psAppId", keys.psAppId},
        {"psApiKey", keys.psApiKey},
        {"cloudUrl", url.base + kCloudPath},
        {"publishKey", keys.publishKey},
        {"subscribeKey", keys.subscribeKey},
        {"realtimeUrl", url.base + "/realtime"},
        {"pbAppId", keys.pbAppId},
        {"pbSecretId", keys.pbSecretId},
        {"pushUrl", url.base + "/push"},
        {"mcAppId", url.authority},
        {"mcApiKey", keys.mcApiKey},
        {"graphUrl", services_->social ? url.base + "/graph" : ""},
        {"clientIdSP", keys.clientIdSP},
        {"secretKeySP", keys.secretKeySP},
        {"spotifyAccountsUrl", url.base + kSpotifyAccountsPath},
        {"spotifyApiUrl", url.base + kSpotifyApiPath},
        {"deezerApiUrl", url.base + kDeezerApiPath},
        {"probeHost", url.hostAndPort},
        {"advertUnit", ""},
        {"placeholderEmail", "@noemail.quimbly.invalid"},
    };
    return settings.dump(2) + "\n";
}

}  // namespace quimbly::server
