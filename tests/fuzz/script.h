#pragma once

// Every fuzz input is a small script that a person can read and write: one command a line.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "world/phone.h"

/// Each target defines this.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace quimbly::fuzz {

/// A line, cut at its first blank.
struct Command {
    std::string verb;
    std::string rest;

    static Command of(std::string_view line);
};

/// At most `limit` of them, so that no input takes long.
std::vector<Command> commandsIn(const uint8_t* data, size_t size, size_t limit);

/// Does what the person with the phone is told to, and returns false for any other command:
///
///     wait TENTHS    tap X Y    swipe X Y DX DY    press NAME    answer BUTTON    type TEXT    shake
bool handle(sim::Phone& phone, const Command& command);

/// Aborts unless all that the phone shows is at a place and of a size that a painter can work with.
void requirePaintable(sim::Phone& phone);

/// Aborts, which the fuzzer takes for a finding.
void require(bool condition, std::string_view what);

}  // namespace quimbly::fuzz
