/*
 * Starts the server program and waits for it to write its settings file, which serves as the sign
 * that it is ready and tells its address.
 */
#include "support/server_process.h"

#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

namespace quimbly::test {

using namespace std::chrono_literals;

ServerProcess::ServerProcess(std::vector<std::string> arguments, size_t openFiles)
    : arguments_(std::move(arguments)), openFiles_(openFiles) {
    restart();
}

void ServerProcess::restart() {
    // Kills the old server and waits for its end, so that it no longer holds the port and the
    // data.
    process_.reset();
    // A file left from the last run would end the wait below at once.
    std::filesystem::remove(settingsFile());
    std::vector<std::string> command = {QUIMBLY_SERVER_PROGRAM, "--data", dataDir(), "--listen",
                                        "127.0.0.1:" + std::to_string(port_)};
    command.insert(command.end(), arguments_.begin(), arguments_.end());
    process_.emplace(command, folder_.path / "log", openFiles_);

    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!std::filesystem::exists(settingsFile())) {
        if (!process_->isRunning() || std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("the server did not start: " + log());
        }
        std::this_thread::sleep_for(2ms);
    }
    const std::string address = setting("probeHost");
    port_ = static_cast<unsigned short>(std::stoi(address.substr(address.rfind(':') + 1)));
}

std::string ServerProcess::setting(const std::string& name) const {
    return nlohmann::json::parse(contentsOf(settingsFile())).at(name);
}

}  // namespace quimbly::test
