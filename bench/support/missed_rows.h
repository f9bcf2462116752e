#pragma once

// Rows as the server hands them out to a phone that fetches what it missed.

#include <fmt/core.h>

#include "engine/util/json.h"
#include "engine/util/time.h"

namespace quimbly::bench {

/// `events` steps of a finger, each a short JSON object.
inline Json veskmail(int events) {
    Json steps = Json::array();
    for (int step = 0; step < events; ++step) {
        steps.push_back({{"mid", "1"},
                         {"mx", std::to_string(step % 300)},
                         {"my", std::to_string(step % 500)},
                         {"maction", step % 50 == 0 ? "B" : "M"},
                         {"mlastmove", "0"},
                         {"mtime", step * 20}});
    }
    return steps;
}

inline Json row(int sender, UnixTime time, Json mail) {
    const std::string first = fmt::format("Sender{}", sender);
    return {{"fromObjId", fmt::format("s{}", sender)},
            {"fromFbUser", fmt::format("s{}", sender)},
            {"fromUsername", fmt::format("sender{}", sender)},
            {"firstName", first},
            {"fullName", first + " Example"},
            {"message", first},
            {"time", time},
            {"tmhandled", "N"},
            {"veskmail", std::move(mail)}};
}

}  // namespace quimbly::bench
