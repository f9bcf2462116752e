#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "server/backend.h"
#include "server/net/body_budget.h"

namespace quimbly::server {

using Socket = boost::asio::ip::tcp::socket::rebind_executor<boost::asio::io_context::executor_type>::other;

/// Speaks HTTP on the socket, one request after another, until the peer leaves, misbehaves or takes too long.
/// The socket's own thread reads, parses and writes; `backend` is called only on the thread that runs
/// `services`.
void serveConnection(Socket socket, Backend& backend, boost::asio::io_context& services,
                     const BodyBudget& budget);

}  // namespace quimbly::server
