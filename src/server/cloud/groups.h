#pragma once

#include <optional>
#include <string>

#include "server/base/store.h"

namespace quimbly::server {

/// The name of the group, when it exists and the user is one of its members.
std::optional<std::string> groupNameFor(Database& db, const std::string& groupId, const std::string& userId);

}  // namespace quimbly::server
