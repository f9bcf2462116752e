/*
 * Holds requests in a line and gives the network the next one when the first has been answered,
 * whether well or badly.
 */
#include "clients/request_queue.h"

namespace quimbly {

void RequestQueue::send(HttpRequest request, HttpHandler done) {
    waiting_.emplace_back(std::move(request), std::move(done));
    if (waiting_.size() == 1) sendFirst();
}

void RequestQueue::sendFirst() {
    network_.request(std::move(waiting_.front().first), lifetime_.guard([this](HttpResponse response) {
        // The handler is taken out before its entry goes, and runs last, so it may itself call
        // `send`.
        const HttpHandler done = std::move(waiting_.front().second);
        waiting_.pop_front();
        if (!waiting_.empty()) sendFirst();
        if (done) done(std::move(response));
    }));
}

}  // namespace quimbly
