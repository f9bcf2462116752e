#include "server/base/disk.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

bool meansDiskFull(int error) {
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

void writePrivateFile(const fs::path& path, std::string_view content) {
    const fs::path draft = path.parent_path() / ("." + path.filename().string());
    const int file = ::open(draft.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    int error = file < 0 ? errno : 0;
    for (size_t written = 0; !error && written < content.size();) {
        const ssize_t size = ::write(file, content.data() + written, content.size() - written);
        if (size < 0 && errno != EINTR) error = errno;
        if (size > 0) written += static_cast<size_t>(size);
    }
    if (file >= 0 && ::close(file) != 0 && !error) error = errno;
    if (error) {
        std::error_code ignored;
        if (file >= 0) fs::remove(draft, ignored);
        if (meansDiskFull(error)) throw DiskFull();
        throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(error));
    }
    fs::rename(draft, path);
}

void makePrivateFolder(const fs::path& path) {
    if (fs::create_directories(path)) fs::permissions(path, fs::perms::owner_all);
}

}  // namespace quimbly::server
