#include "server/base/disk.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quimbly::server {

namespace fs = std::filesystem;

std::optional<std::string> readFile(const fs::path& path) {
    const std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    if (!file || !(content << file.rdbuf())) return std::nullopt;
    return content.str();
}

void writePrivateFile(const fs::path& path, std::string_view content) {
    const fs::path draft = path.parent_path() / ("." + path.filename().string());
    std::ofstream file(draft, std::ios::binary);
    if (file) fs::permissions(draft, fs::perms::owner_read | fs::perms::owner_write);
    file << content;
    file.close();
    if (!file) throw std::runtime_error("cannot write " + path.string());
    fs::rename(draft, path);
}

void makePrivateFolder(const fs::path& path) {
    if (fs::create_directories(path)) fs::permissions(path, fs::perms::owner_all);
}

}  // namespace quimbly::server
