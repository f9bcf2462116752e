#include "support/server_process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

namespace quimbly::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

ServerProcess::ServerProcess(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {
    std::string pattern = fs::temp_directory_path() / "quimbly-server-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
    folder_ = pattern;
    try {
        restart();
    } catch (...) {
        fs::remove_all(folder_);
        throw;
    }
}

ServerProcess::~ServerProcess() {
    kill();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

void ServerProcess::kill() {
    end(SIGKILL);
}

int ServerProcess::stop() {
    return end(SIGTERM);
}

void ServerProcess::restart() {
    kill();
    fs::remove(settingsFile());
    spawn();
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!fs::exists(settingsFile())) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = 0;
        if (pid_ == 0 || std::chrono::steady_clock::now() > deadline) {
            kill();
            throw std::runtime_error("the server did not start: " + log());
        }
        std::this_thread::sleep_for(2ms);
    }
    const std::string address = setting("probeHost");
    port_ = static_cast<unsigned short>(std::stoi(address.substr(address.rfind(':') + 1)));
}

std::string ServerProcess::setting(const std::string& name) const {
    return nlohmann::json::parse(std::ifstream(settingsFile())).at(name);
}

std::string ServerProcess::log() const {
    std::ifstream file(folder_ / "log");
    return {std::istreambuf_iterator<char>(file), {}};
}

void ServerProcess::spawn() {
    std::vector<std::string> words = {QUIMBLY_SERVER_PROGRAM, "--data", dataDir(), "--listen",
                                      "127.0.0.1:" + std::to_string(port_)};
    words.insert(words.end(), arguments_.begin(), arguments_.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const fs::path logFile = folder_ / "log";

    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot fork");
    if (child == 0) {
        // A test that crashes must not leave its server behind.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int output = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        // Nor may the server keep the test's sockets open.
        closefrom(STDERR_FILENO + 1);
        execv(argv.front(), argv.data());
        _exit(127);
    }
    pid_ = child;
}

int ServerProcess::end(int signal) {
    if (pid_ == 0) return -1;
    ::kill(pid_, signal);
    int status = 0;
    waitpid(std::exchange(pid_, 0), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace quimbly::test
