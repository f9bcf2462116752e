#pragma once

#include <string>

#include "server/base/keys.h"
#include "server/base/router.h"
#include "server/runtime.h"

namespace quimbly::server {

class HeldPolls;
class Store;

/// What all services share. It outlives them, and a service adds its routes to it when it is made.
struct Context {
    Runtime& runtime;
    Router& router;
    Store& store;
    Keys keys;
    std::string publicUrl;  ///< without a closing slash
    HeldPolls& heldPolls;
};

}  // namespace quimbly::server
