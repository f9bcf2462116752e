#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quimbly::server {

/// A write that failed for want of room: the disk is full, or a limit of size or quota is reached. The
/// server serves what it has meanwhile, and writes again once there is room.
struct DiskFull : std::runtime_error {
    DiskFull() : std::runtime_error("the disk is full") {}
};

/// Whether a write that failed with this `errno` did so for want of room.
bool meansDiskFull(int error);

std::optional<std::string> readFile(const std::filesystem::path& path);

/// Replaces a file in one step, so that nobody ever reads half of it. Only its owner may read it.
/// Throws when it cannot be written, `DiskFull` for want of room, and leaves nothing of it behind.
void writePrivateFile(const std::filesystem::path& path, std::string_view content);

/// Makes a folder that only its owner may enter; an existing one stays as it is.
void makePrivateFolder(const std::filesystem::path& path);

}  // namespace quimbly::server
