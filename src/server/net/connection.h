#pragma once

#include <atomic>
#include <memory>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "server/backend.h"
#include "server/net/answer_room.h"
#include "server/net/body_budget.h"
#include "server/net/occupancy.h"
#include "server/net/spare_memory.h"

namespace quimbly::server {

using Socket = boost::asio::ip::tcp::socket::rebind_executor<boost::asio::io_context::executor_type>::other;

/// What all connections share. What it refers to outlives them.
struct Commons {
    Backend& backend;
    boost::asio::io_context& services;
    const BodyBudget& budget;
    const AnswerRoom& answers;  ///< of the bytes of answers not yet taken
    SpareMemory& spareMemory;
    /// Set once the server stops: each connection ends after the answer under way, and an idle one at once.
    const std::atomic<bool>& stopping;
};

/// The other end of a connection, as it was when it connected.
struct Peer {
    std::string address;  ///< as the socket shows it
    std::string sender;   ///< as the limits per address count it
};

/// Speaks HTTP on the socket, one request after another, until the peer leaves, misbehaves or takes too long.
/// The socket's own thread reads, parses and writes, and finds where each request goes; the backend is
/// otherwise called only on the thread that runs the services.
void serveConnection(Socket socket, std::unique_ptr<Occupancy::Seat> seat, const Peer& peer,
                     Commons& commons);

}  // namespace quimbly::server
