/*
 * Turns asynchronous requests into blocking ones by running the event loop until an answer is
 * there, and gives up after a minute.
 */
#include "cloud/wired_phone.h"

namespace quimbly::test {

void waitUntil(const std::function<bool()>& done) {
    if (!runUntil(done, 60s)) throw std::runtime_error("waited in vain");
}

HttpResponse WiredPhone::exchange(HttpRequest request) {
    std::optional<HttpResponse> answer;
    engine.network.request(std::move(request), [&](HttpResponse response) { answer = std::move(response); });
    waitUntil([&] { return answer.has_value(); });
    return *answer;
}

}  // namespace quimbly::test
