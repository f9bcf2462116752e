#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quimbly::test {

/// The real server program on a free loopback port, with its data in a temporary folder. It is listening
/// when the constructor returns, and it and its folder go with this object. Throws when it does not start.
class ServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> arguments = {"--demo"});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    /// As `kill -9` does.
    void kill();
    /// Asks it to end, and gives its exit status; -1 when a signal ended it.
    int stop();
    /// Kills it if it runs, and starts it again on the same port and data.
    void restart();

    pid_t pid() const { return pid_; }
    unsigned short port() const { return port_; }
    std::filesystem::path dataDir() const { return folder_ / "data"; }
    std::filesystem::path settingsFile() const { return dataDir() / "client.json"; }
    /// One value of the settings file.
    std::string setting(const std::string& name) const;
    /// All that it has printed, in every run.
    std::string log() const;

private:
    void spawn();
    int end(int signal);

    std::vector<std::string> arguments_;
    std::filesystem::path folder_;
    pid_t pid_ = 0;
    unsigned short port_ = 0;
};

}  // namespace quimbly::test
