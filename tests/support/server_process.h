#pragma once

#include <optional>

#include "support/child_process.h"

namespace quimbly::test {

/// The real server program on a free loopback port, with its data in a temporary folder. It is listening
/// when the constructor returns, and it and its folder go with this object. Throws when it does not start.
class ServerProcess {
public:
    /// With no limit of its own on open files for `openFiles` 0.
    explicit ServerProcess(std::vector<std::string> arguments = {"--demo"}, size_t openFiles = 0);

    /// As `kill -9` does.
    void kill() { process_->end(SIGKILL); }
    /// Asks it to end, and gives its exit status; -1 when a signal ended it.
    int stop() { return process_->end(SIGTERM); }
    /// Sends it a signal, and does not wait.
    void signal(int number) { ::kill(pid(), number); }
    /// Its exit status, once it has ended by itself within this time; -1 when a signal ended it.
    std::optional<int> endsWithin(std::chrono::milliseconds patience) {
        return process_->endsWithin(patience);
    }
    /// Kills it if it runs, and starts it again on the same port and data.
    void restart();

    pid_t pid() const { return process_->pid(); }
    unsigned short port() const { return port_; }
    std::filesystem::path dataDir() const { return folder_.path / "data"; }
    std::filesystem::path settingsFile() const { return dataDir() / "client.json"; }
    /// One value of the settings file.
    std::string setting(const std::string& name) const;
    /// All that it has printed, in every run.
    std::string log() const { return contentsOf(folder_.path / "log"); }

private:
    std::vector<std::string> arguments_;
    size_t openFiles_;
    TemporaryFolder folder_;
    std::optional<ChildProcess> process_;
    unsigned short port_ = 0;
};

}  // namespace quimbly::test
