#pragma once

#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quimbly::test {

/// A program that runs until it is ended, or this object or this process is gone.
class ChildProcess {
public:
    /// What it prints is appended to `log`. It may open `openFiles` descriptors at most, if that is not 0.
    ChildProcess(std::vector<std::string> command, const std::filesystem::path& log, size_t openFiles = 0);
    ~ChildProcess() { end(SIGKILL); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// 0 once it has ended.
    pid_t pid() const { return pid_; }
    bool isRunning();
    /// Gives its exit status; -1 when a signal ended it.
    int end(int signal);
    /// Its exit status, once it has ended by itself within this time; -1 when a signal ended it.
    std::optional<int> endsWithin(std::chrono::milliseconds patience);

private:
    pid_t pid_;
};

/// Removed, with all in it, when this object goes.
struct TemporaryFolder {
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::filesystem::path path;
};

/// Empty for a file that is not there.
std::string contentsOf(const std::filesystem::path& file);

}  // namespace quimbly::test
