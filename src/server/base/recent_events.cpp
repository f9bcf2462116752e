/*
 * Keeps the times of each key's events in a deque, oldest first, so that dropping old ones only
 * looks at the front. This needs the times given to add not to go back.
 */
#include "server/base/recent_events.h"

#include <algorithm>
#include <iterator>

namespace quimbly::server {
namespace {

void dropBefore(std::deque<Time>& events, Time start) {
    while (!events.empty() && events.front() <= start) events.pop_front();
}

}  // namespace

size_t RecentEvents::count(const std::string& key, Time now) {
    const auto found = events_.find(key);
    if (found == events_.end()) return 0;
    dropBefore(found->second, now - span_);
    if (!found->second.empty()) return found->second.size();
    events_.erase(found);
    return 0;
}

void RecentEvents::add(const std::string& key, Time now) {
    events_[key].push_back(now);
    if (events_.size() < sweepAt_) return;
    // Drops keys that nobody counts again. If 3000 keys are left, the next sweep waits for 6000,
    // which spreads its cost over many adds.
    forgetBefore(now - span_);
    sweepAt_ = std::max<size_t>(1024, 2 * events_.size());
}

void RecentEvents::takeBack(const std::string& key) {
    const auto found = events_.find(key);
    if (found == events_.end()) return;
    // The deque holds something here, as no method leaves an empty one in the map.
    found->second.pop_back();
    if (found->second.empty()) events_.erase(found);
}

void RecentEvents::forgetBefore(Time start) {
    for (auto it = events_.begin(); it != events_.end();) {
        dropBefore(it->second, start);
        it = it->second.empty() ? events_.erase(it) : std::next(it);
    }
}

}  // namespace quimbly::server
