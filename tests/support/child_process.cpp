/*
 * Starts programs with fork and exec, collects their exit statuses, and keeps temporary files for
 * the tests. A nonzero `pid_` stands for a child not yet collected; whichever of `endsWithin`,
 * `isRunning` and `end` collects it sets `pid_` to 0, since the system may then give the number to
 * another process. The status can be had only once.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <utility>

namespace quimbly::test {

ChildProcess::ChildProcess(std::vector<std::string> command, const std::filesystem::path& log,
                           size_t openFiles) {
    // Built before the fork, since in the child of a threaded program allocating memory could
    // hang.
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("cannot fork");
    if (pid_ > 0) return;
    // A test that crashes must not leave its programs behind.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int output = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    // Nor may they keep the test's sockets open.
    closefrom(STDERR_FILENO + 1);
    if (openFiles > 0) {
        const rlimit limit{.rlim_cur = openFiles, .rlim_max = openFiles};
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    execvp(argv.front(), argv.data());
    // Reached only when the program cannot be started; `_exit` keeps the child from running the
    // test's own exit handlers.
    _exit(127);
}

std::optional<int> ChildProcess::endsWithin(std::chrono::milliseconds patience) {
    const auto end = std::chrono::steady_clock::now() + patience;
    while (pid_ != 0) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = 0;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (std::chrono::steady_clock::now() > end) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

bool ChildProcess::isRunning() {
    // The status is dropped here, so a later `end` gives -1 and `endsWithin` gives nothing.
    if (pid_ != 0 && waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = 0;
    return pid_ != 0;
}

int ChildProcess::end(int signal) {
    if (pid_ == 0) return -1;
    kill(pid_, signal);
    int status = 0;
    waitpid(std::exchange(pid_, 0), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TemporaryFolder::TemporaryFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "quimbly-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
    path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // The form with an error code, as an exception leaving a destructor would end the program.
    std::filesystem::remove_all(path, ignored);
}

std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), {}};
}

}  // namespace quimbly::test
