#pragma once

// What a benchmark reads of a real phone's profile folder.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quimbly::bench {

/// Whose settings the phone keeps in `documents`: the user who is signed in.
inline std::string signedInUser(const std::filesystem::path& documents) {
    constexpr std::string_view kSettings = "mySettings15d.json";
    for (const auto& file : std::filesystem::directory_iterator(documents)) {
        const std::string name = file.path().filename();
        if (name.ends_with(kSettings) && name.size() > kSettings.size())
            return name.substr(0, name.size() - kSettings.size());
    }
    throw std::runtime_error("nobody is signed in");
}

}  // namespace quimbly::bench
