#pragma once

#include <deque>

#include "engine/network.h"

namespace quimbly {

/// Sends requests one at a time, for services that keep order only for a caller who waits.
class RequestQueue {
public:
    explicit RequestQueue(Network& network) : network_(network) {}

    /// `done` may be empty.
    void send(HttpRequest request, HttpHandler done);
    bool idle() const { return waiting_.empty(); }

private:
    void sendFirst();

    Network& network_;
    /// The first one is under way.
    std::deque<std::pair<HttpRequest, HttpHandler>> waiting_;
    Lifetime lifetime_;
};

}  // namespace quimbly
