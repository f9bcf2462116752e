#pragma once

#include <string>

#include "server/base/exchange.h"

namespace quimbly::server {

/// Where a request came from, as the key of limits per address. A proxy on this machine is trusted to name
/// the address that it serves in X-Forwarded-For. An IPv6 address is taken by its first 56 bits, what a
/// provider commonly gives one subscriber, so that a peer cannot step around a limit by changing addresses
/// within its own network.
std::string senderOf(const Exchange& call);
/// The same for a peer that is known only by the address that it connects from.
std::string senderAt(std::string_view address);

}  // namespace quimbly::server
