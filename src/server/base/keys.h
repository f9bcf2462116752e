#pragma once

#include <string>

#include "server/runtime.h"

namespace quimbly::server {

class Store;

/// This server's keys, named as in the phones' settings file.
struct Keys {
    std::string psAppId, psApiKey;
    std::string publishKey, subscribeKey;
    std::string pbAppId, pbSecretId;
    std::string mcApiKey;
    std::string clientIdSP, secretKeySP;
    /// Signs the demo services' access tokens; the only one that phones do not get.
    std::string signingKey;
};

/// The stored keys, which the first start makes.
Keys loadKeys(Store& store, Runtime& runtime);

}  // namespace quimbly::server
