/*
 * Runs the server's Backend inside the test's own process, with its data in a temporary folder.
 * HostedServer::handle strips the origin from a request, passes it to the backend and reads the
 * answer whole before the caller hears of it. VirtualRuntime gives the backend its time, timers,
 * workers and random bytes from the loop and the seed, so timers and offloaded work run only while
 * the loop does.
 */
#include "world/hosted_server.h"

#include <cstdlib>

#include "engine/util/strings.h"
#include "server/backend.h"
#include "support/whole_answer.h"
#include "world/headless_device.h"

namespace quimbly::sim {
namespace {

constexpr std::string_view kOrigin = "http://quimbly.test:8470";

class VirtualRuntime : public server::Runtime {
public:
    VirtualRuntime(EventLoop& loop, uint64_t seed) : loop_(loop), random_(seed) {}

    std::chrono::system_clock::time_point now() const override {
        return std::chrono::system_clock::time_point(std::chrono::seconds(EventLoop::kEpoch) + loop_.now());
    }

    server::Cancel after(Millis delay, Callback action) override {
        // The action is kept apart from its event, so that calling it off frees what it holds at once.
        const auto pending = std::make_shared<Callback>(std::move(action));
        loop_.after(delay, [pending] {
            // Emptied before the call, so an action may cancel itself while it runs. A cancel
            // after that finds nothing to do.
            if (const Callback due = std::exchange(*pending, nullptr)) due();
        });
        return [pending] { *pending = nullptr; };
    }

    void offload(Worker, Callback work, Callback done) override {
        // Both run in one later event, one after the other, so done never comes before offload has
        // returned.
        loop_.after(0ms, [work = std::move(work), done = std::move(done)] {
            work();
            done();
        });
    }

    size_t threadsOf(Worker) const override { return 1; }

    void fillRandom(std::span<unsigned char> bytes) override {
        for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(random_.between(0, 255));
    }

private:
    EventLoop& loop_;
    Random random_;
};

std::filesystem::path newTemporaryDir() {
    // mkdtemp writes the real name over the X's in place, so the string holds the folder's path
    // afterwards.
    std::string name = std::filesystem::temp_directory_path() / "quimbly-world-XXXXXX";
    if (!mkdtemp(name.data())) throw std::runtime_error("cannot make " + name);
    return name;
}

}  // namespace

HostedServer::HostedServer(EventLoop& loop, uint64_t seed)
    : dataDir_(newTemporaryDir()),
      runtime_(std::make_unique<VirtualRuntime>(loop, seed)),
      backend_(std::make_unique<server::Backend>(server::BackendOptions{.dataDir = dataDir_,
                                                                        .publicUrl = std::string(kOrigin),
                                                                        .demoDir = buildDir() / "demo",
                                                                        .throwaway = true},
                                                 *runtime_)),
      settings_(parseSettings(backend_->clientSettings())) {}

HostedServer::~HostedServer() {
    // The backend goes before the folder it works in, and before the runtime that it was given by
    // reference.
    backend_.reset();
    std::filesystem::remove_all(dataDir_);
}

Callback HostedServer::handle(const HttpRequest& request, HttpHandler reply) {
    // Any other host gets an empty response at once, and there is nothing to cancel: the caller
    // must expect a null Callback.
    if (!request.url.starts_with(kOrigin)) {
        reply({});
        return nullptr;
    }
    server::Request received{request.method, request.url.substr(kOrigin.size()), {}, request.body};
    // HTTP header names ignore case, so the backend gets them in one form.
    for (const auto& [name, value] : request.headers) received.headers[lowerCase(name)] = value;
    return backend_->handle(std::move(received), [reply = std::move(reply)](server::Response response) {
        // The caller takes one body, not pieces. A body that ends early arrives here with status
        // 0.
        test::takeWhole(std::move(response), [reply](server::Response whole) {
            reply({whole.status, std::move(whole.body), std::move(whole.location)});
        });
    });
}

bool HostedServer::answerAHeldPollEarly() {
    return backend_->answerAHeldPollEarly();
}

}  // namespace quimbly::sim
