#include "server/net/connection.h"

#include <cctype>
#include <limits>
#include <optional>
#include <utility>

#include <boost/asio/write.hpp>
#include <boost/beast/core/basic_stream.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include "server/base/exchange.h"

namespace quimbly::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using namespace std::chrono_literals;

constexpr size_t kLongestHeader = 48 << 10;
constexpr size_t kLargestBuffer = 60 << 10;
constexpr auto kPatience = 10s;
/// Longer than phones keep an unused connection, so that it is they who close it.
constexpr auto kIdleLimit = 130s;
constexpr auto kLinger = 2s;
constexpr size_t kSlowestBytesPerSecond = 16 << 10;

std::chrono::seconds timeFor(size_t bytes) {
    return kPatience + std::chrono::seconds(bytes / kSlowestBytesPerSecond);
}

Request headOf(const http::request_header<>& header) {
    Request request{.method = header.method_string(), .target = header.target()};
    for (const auto& field : header) {
        std::string name = field.name_string();
        for (char& letter : name)
            letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
        request.headers.emplace(std::move(name), field.value());
    }
    return request;
}

/// Lives as long as an operation on its socket, or an unanswered request, refers to it.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(Socket socket, Backend& backend) : stream_(std::move(socket)), backend_(backend) {}

    void readHeader(std::chrono::seconds patience) {
        parser_.emplace();
        parser_->header_limit(kLongestHeader);
        // The limit depends on the route, which only the header tells.
        parser_->body_limit(std::numeric_limits<uint64_t>::max());
        stream_.expires_after(patience);
        http::async_read_header(stream_, buffer_, *parser_, then(&Connection::onHeader));
    }

private:
    using Step = void (Connection::*)();

    /// A completion handler that goes on with the step when all went well.
    struct Continuation {
        std::shared_ptr<Connection> self;
        Step step;

        void operator()(beast::error_code error, size_t) const {
            error ? self->onError(error) : (*self.*step)();
        }
    };

    Continuation then(Step step) { return {shared_from_this(), step}; }

    void onHeader() {
        request_ = headOf(parser_->get());
        if (parser_->is_done()) return dispatch();

        const size_t limit = backend_.bodyLimit(request_);
        const uint64_t expected = parser_->content_length().value_or(limit);
        if (expected > limit) return onError(http::error::body_limit);
        parser_->body_limit(limit);
        stream_.expires_after(timeFor(expected));
        if (!beast::iequals(parser_->get()[http::field::expect], "100-continue")) return readBody();
        static constexpr std::string_view kGoAhead = "HTTP/1.1 100 Continue\r\n\r\n";
        asio::async_write(stream_, asio::buffer(kGoAhead), then(&Connection::readBody));
    }

    void readBody() { http::async_read(stream_, buffer_, *parser_, then(&Connection::dispatch)); }

    void dispatch() {
        request_.body = std::move(parser_->get().body());
        // An answer to HEAD would be out of step by its body, and no route takes HEAD anyway.
        const bool keepAlive = parser_->keep_alive() && request_.method != "HEAD";
        awaitingAnswer_ = true;
        hangUp_ =
            backend_.handle(std::move(request_), [self = shared_from_this(), keepAlive](Response response) {
                self->awaitingAnswer_ = false;
                self->send(std::move(response), keepAlive);
            });
        if (awaitingAnswer_) watchPeer();
    }

    /// Tells the backend when the peer leaves before its answer, as every ended long poll does.
    void watchPeer() {
        if (std::exchange(watching_, true)) return;
        stream_.socket().async_receive(asio::buffer(peeked_), Socket::message_peek,
                                       [self = shared_from_this()](beast::error_code error, size_t) {
                                           self->watching_ = false;
                                           if (error && self->awaitingAnswer_) self->hangUp_();
                                       });
    }

    void send(Response response, bool keepAlive) {
        response_ = {};
        response_.result(response.status);
        response_.set(http::field::content_type, response.contentType);
        response_.set(http::field::cache_control, "no-store");
        response_.set("X-Content-Type-Options", "nosniff");
        if (!response.location.empty()) response_.set(http::field::location, response.location);
        response_.keep_alive(keepAlive);
        response_.body() = std::move(response.body);
        response_.prepare_payload();
        stream_.expires_after(timeFor(response_.body().size()));
        http::async_write(stream_, response_, then(keepAlive ? &Connection::awaitNext : &Connection::close));
    }

    void awaitNext() {
        std::string().swap(response_.body());
        readHeader(kIdleLimit);
    }

    void onError(beast::error_code error) {
        const bool malformed = error.category() == make_error_code(http::error::bad_method).category() &&
                               error != http::error::end_of_stream;
        if (error == http::error::body_limit) return send(errorResponse(413, "request too large"), false);
        if (error == http::error::header_limit) return send(errorResponse(431, "header too large"), false);
        if (malformed) return send(errorResponse(400, "malformed request"), false);
        stream_.close();
    }

    /// Closing with unread input would reset the connection, and the peer could lose the answer.
    void close() {
        beast::error_code ignored;
        stream_.socket().shutdown(Socket::shutdown_send, ignored);
        stream_.expires_after(kLinger);
        buffer_.clear();
        discardInput();
    }

    void discardInput() {
        stream_.async_read_some(buffer_.prepare(kLargestBuffer), then(&Connection::discardInput));
    }

    beast::basic_stream<asio::ip::tcp, Socket::executor_type> stream_;
    Backend& backend_;
    beast::flat_buffer buffer_{kLargestBuffer};
    std::optional<http::request_parser<http::string_body>> parser_;
    Request request_;
    http::response<http::string_body> response_;
    Cancel hangUp_;
    bool awaitingAnswer_ = false;
    bool watching_ = false;
    char peeked_[1] = {};
};

}  // namespace

void serveConnection(Socket socket, Backend& backend) {
    beast::error_code ignored;
    socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    std::make_shared<Connection>(std::move(socket), backend)->readHeader(kPatience);
}

}  // namespace quimbly::server
