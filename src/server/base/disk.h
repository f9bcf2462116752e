#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quimbly::server {

std::optional<std::string> readFile(const std::filesystem::path& path);

/// Replaces a file in one step, so that nobody ever reads half of it. Only its owner may read it.
/// Throws when it cannot be written.
void writePrivateFile(const std::filesystem::path& path, std::string_view content);

/// Makes a folder that only its owner may enter; an existing one stays as it is.
void makePrivateFolder(const std::filesystem::path& path);

}  // namespace quimbly::server
