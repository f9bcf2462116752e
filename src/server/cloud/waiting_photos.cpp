/*
 * Ties stored photos to the waiting row whose veskmail names them. `photoNamesIn` collects the
 * names, `keepWhileWaiting` marks those photos with the row's position, which exempts them from
 * expiry, and `handOutPhotosOf` finds them by that mark.
 */
#include "server/cloud/waiting_photos.h"

#include <unordered_set>

#include "server/cloud/photo.h"

namespace quimbly::server {

std::vector<std::string> photoNamesIn(const Json& veskmail) {
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    if (!veskmail.is_array()) return names;
    for (const Json& event : veskmail) {
        if (!event.is_object() || memberOf(event, "maction") != "F") continue;
        const Json& name = memberOf(event, "mlastmove");
        // `insert` reports false for a name already seen, so a repeat does not count towards the
        // limit below.
        if (!name.is_string() || !seen.insert(name.get<std::string>()).second) continue;
        names.push_back(name);
        if (std::ssize(names) == kPhotosPerUser) break;
    }
    return names;
}

void keepWhileWaiting(Database& db, int64_t position, const std::string& owner,
                      const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        Query(db, "UPDATE vesk_photos SET waiting_row = ? WHERE name = ? AND owner = ?", position, name,
              owner)
            .run();
    }
}

std::vector<std::string> handOutPhotosOf(Database& db, int64_t position, int64_t playBy) {
    std::vector<std::string> names;
    Query kept(db, "SELECT name FROM vesk_photos WHERE waiting_row = ?", position);
    while (kept.next()) names.push_back(kept.text(0));
    // The expiry only ever moves later: one of 500 stays at 500 when `playBy` is 300.
    Query(db, "UPDATE vesk_photos SET expires = max(expires, ?) WHERE waiting_row = ?", playBy, position)
        .run();
    return names;
}

}  // namespace quimbly::server
