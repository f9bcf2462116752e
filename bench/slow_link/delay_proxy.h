#pragma once

#include <fmt/format.h>

#include <fstream>

#include "support/phone_process.h"

namespace quimbly::test {

/// The proxy program, on a free port of its own, in front of the server: it holds up every piece by `delay`
/// and up to `jitter` more, and passes at most `bytesPerSecond` each way, if that is set.
class DelayProxy {
public:
    DelayProxy(const ServerProcess& server, Millis delay, Millis jitter, size_t bytesPerSecond = 0)
        : process_(
              {"python3", DELAY_PROXY, fmt::format("127.0.0.1:{}", server.port()),
               std::to_string(delay.count()), std::to_string(jitter.count()), std::to_string(bytesPerSecond)},
              folder_.path / "log") {
        std::string printed;
        eventually([&] { return (printed = contentsOf(folder_.path / "log")).ends_with('\n'); });
        if (printed.empty()) throw std::runtime_error("the proxy did not start");
        port_ = static_cast<unsigned short>(std::stoi(printed));
    }

    /// The server's settings file, with every address of the server replaced by the proxy's.
    std::filesystem::path settingsFor(const ServerProcess& server) const {
        std::string settings = contentsOf(server.settingsFile());
        const std::string direct = fmt::format("127.0.0.1:{}", server.port());
        for (size_t at = 0; (at = settings.find(direct, at)) != std::string::npos;) {
            settings.replace(at, direct.size(), fmt::format("127.0.0.1:{}", port_));
        }
        const std::filesystem::path file = folder_.path / "client.json";
        std::ofstream(file) << settings;
        return file;
    }

private:
    TemporaryFolder folder_;
    ChildProcess process_;
    unsigned short port_ = 0;
};

}  // namespace quimbly::test
