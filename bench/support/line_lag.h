#pragma once

#include <chrono>
#include <vector>

namespace quimbly::bench {

/// The mean lag in milliseconds of the lines finished in the `length` from `from` that have arrived, of
/// lines that hold the time of their `lifted` and the optional time of their `arrived`. 0 without any.
template <class Line, class Time, class Duration>
double meanLag(const std::vector<Line>& lines, Time from, Duration length) {
    std::chrono::duration<double, std::milli> sum{};
    int count = 0;
    for (const Line& line : lines) {
        if (!line.arrived || line.lifted < from || line.lifted >= from + length) continue;
        sum += *line.arrived - line.lifted;
        ++count;
    }
    return count ? sum.count() / count : 0;
}

}  // namespace quimbly::bench
