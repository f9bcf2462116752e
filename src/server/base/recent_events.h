#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <unordered_map>

#include "server/base/exchange.h"

namespace quimbly::server {

/// How often each of many keys met with something lately, such as a failed login from an address. A key
/// takes memory only while it has events within the span.
class RecentEvents {
public:
    explicit RecentEvents(std::chrono::seconds span) : span_(span) {}

    /// The key's events within the span before `now`.
    size_t count(const std::string& key, Time now);
    void add(const std::string& key, Time now);
    /// Takes back the newest event of the key, which turned out to be none.
    void takeBack(const std::string& key);
    void forget(const std::string& key) { events_.erase(key); }

private:
    void forgetBefore(Time start);

    std::chrono::seconds span_;
    std::unordered_map<std::string, std::deque<Time>> events_;
    /// The number of keys at which all of them are looked through for old events.
    size_t sweepAt_ = 1024;
};

}  // namespace quimbly::server
