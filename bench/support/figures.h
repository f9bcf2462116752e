#pragma once

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>

namespace quimbly::bench {

inline void report(std::string_view figure, double value) {
    fmt::print("{} {:g}\n", figure, static_cast<double>(static_cast<long long>(value * 100 + 0.5)) / 100);
}

/// The sample below which `percent` of the samples lie.
inline double percentile(std::vector<double> samples, double percent) {
    std::ranges::sort(samples);
    return samples.at(static_cast<size_t>(static_cast<double>(samples.size() - 1) * percent / 100));
}

template <class Work>
double millisecondsOf(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// The resident memory of a process, named by its id or as "self"; or another figure of its status in kB.
inline double residentMegabytes(const std::string& process = "self", std::string_view figure = "VmRSS:") {
    std::ifstream status("/proc/" + process + "/status");
    std::string word;
    while (status >> word && word != figure) {
    }
    double kilobytes = 0;
    status >> kilobytes;
    return kilobytes / 1024;
}

/// The highest resident memory of this process since the last call.
inline double peakResidentMegabytes() {
    const double peak = residentMegabytes("self", "VmHWM:");
    std::ofstream("/proc/self/clear_refs") << "5";
    return peak;
}

}  // namespace quimbly::bench
