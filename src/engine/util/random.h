#pragma once

#include <cstdint>
#include <random>

namespace quimbly {

/// The app's one source of chance, so that a seed replays a run.
class Random {
public:
    explicit Random(uint64_t seed) : generator_(seed) {}

    /// A whole number from `low` to `high`, both included.
    template <class Whole>
    Whole between(Whole low, Whole high) {
        return std::uniform_int_distribution<Whole>(low, high)(generator_);
    }

    /// A number from 0 up to 1.
    double fraction() { return std::uniform_real_distribution<double>()(generator_); }

    /// One element of a list that is not empty.
    template <class List>
    const auto& oneOf(const List& list) {
        return list[between<size_t>(0, std::size(list) - 1)];
    }

private:
    std::mt19937_64 generator_;
};

}  // namespace quimbly
