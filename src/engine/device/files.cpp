/*
 * Checks names before the device's own storage functions are reached, and builds copy and move out
 * of read, write and remove, so that they keep the same checks and raise changed.
 */
#include "engine/device/files.h"

#include <algorithm>

#include "engine/util/strings.h"

namespace quimbly {

bool isPlainName(std::string_view name) {
    constexpr size_t kLongest = 200;
    constexpr std::string_view kAllowed = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-_";
    return !name.empty() && name.size() <= kLongest && name.front() != '.' &&
           name.find_first_not_of(kAllowed) == std::string_view::npos;
}

bool File::isSafe() const {
    if (folder != Folder::Resources) return isPlainName(name);
    // Resources lie in folders, and pictures have their "@2x" twins.
    return std::ranges::all_of(split(replaceAll(name, "@", "_"), '/'), isPlainName);
}

std::optional<std::string> Files::read(const File& file) const {
    return file.isSafe() ? load(file) : std::nullopt;
}

void Files::remove(const File& file) {
    if (!isWritable(file)) return;
    erase(file);
    changed.raise(file);
}

bool Files::copy(const File& from, const File& to) {
    const auto bytes = read(from);
    return bytes && write(to, *bytes);
}

bool Files::move(const File& from, const File& to) {
    if (!copy(from, to)) return false;
    // Moving a file onto itself must not go on to erase it.
    if (from != to) remove(from);
    return true;
}

}  // namespace quimbly
