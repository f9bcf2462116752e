#pragma once

#include <chrono>
#include <cstdint>

namespace quimbly {

using namespace std::chrono_literals;

using Millis = std::chrono::milliseconds;
/// Time since the app started.
using Uptime = std::chrono::microseconds;
/// Whole seconds since 1970, as they are stored and sent.
using UnixTime = int64_t;

inline constexpr int kFramesPerSecond = 60;
inline constexpr double kMillisPerFrame = 1000.0 / kFramesPerSecond;

}  // namespace quimbly
