#pragma once

#include <string>
#include <vector>

#include "server/base/json.h"
#include "server/base/store.h"

namespace quimbly::server {

// A veskmail names the photos in it by their stored names, and its receiver fetches them only when it is
// played. So a photo is kept for as long as a row that names it waits, and a while after it is handed out.

/// The stored names of the photos in a recorded veskmail, each once: no more than a user can have stored.
std::vector<std::string> photoNamesIn(const Json& veskmail);

/// Keeps those of the photos that `owner` uploaded for as long as the row at `position` waits. Nobody's row
/// keeps somebody else's photos, which count against their owner.
void keepWhileWaiting(Database& db, int64_t position, const std::string& owner,
                      const std::vector<std::string>& names);

/// The names of the photos that the row at `position` keeps. Each is given until `playBy` for its veskmail to
/// be played; they are no longer kept by the row once it has gone.
std::vector<std::string> handOutPhotosOf(Database& db, int64_t position, int64_t playBy);

}  // namespace quimbly::server
