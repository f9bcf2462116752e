#include "server/net/connection.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <utility>

#include <linux/sockios.h>
#include <sys/ioctl.h>

#include <fmt/compile.h>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/status.hpp>

#include "server/base/exchange.h"
#include "server/net/deadline.h"
#include "server/net/mailbox.h"
#include "server/net/request_parser.h"

namespace quimbly::server {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using boost::system::error_code;
using namespace std::chrono_literals;

constexpr size_t kLongestHeader = 48 << 10;
constexpr size_t kLargestInput = 64 << 10;
constexpr size_t kReadSize = 4 << 10;
/// Past this, the input has memory of its own, which goes back to the system as soon as it is let go of:
/// what a network thread's heap frees, it keeps. The heap maps blocks of 128 KiB or more by themselves.
constexpr size_t kLongInput = 16 << 10;
constexpr size_t kOwnMemory = 128 << 10;
constexpr auto kPatience = 10s;
/// Longer than phones keep an unused connection, so that it is they who close it.
constexpr auto kIdleLimit = 130s;
constexpr auto kLinger = 2s;
/// The slowest that a body or an answer may go on average, after the first `kPatience`.
constexpr size_t kSlowestBytesPerSecond = 16 << 10;
/// How far ahead of what has come of a body its part of the budget goes, so that an upload that cannot fit
/// is told so before much of it is sent, while one that trickles in holds no more than it has sent.
constexpr size_t kBodyAdvance = 1 << 20;
/// What the system may hold of the answers to one connection that its reader has not taken.
constexpr int kSendBuffer = 128 << 10;
/// What an answer from elsewhere holds at a time.
constexpr size_t kPiece = 64 << 10;
/// How long an answer that is made already waits for room before it is refused as busy.
constexpr auto kLongestRoomWait = 5s;
/// A piece that holds the floor of the room has to be taken at the slowest rate let through from when it
/// was given, with no credit for what was taken before, and this much more. The floor is there for readers
/// that read.
constexpr auto kFloorGrace = 4s;
/// How long the next piece of an answer waits for its turn before it goes as a piece that is not counted.
constexpr auto kLongestPieceWait = 1s;
constexpr std::string_view kBusy = "The server is busy. Try again later.";

std::chrono::seconds timeFor(size_t bytes) {
    return kPatience + std::chrono::seconds(bytes / kSlowestBytesPerSecond);
}

/// The request as far as its header goes.
Request headOf(const Request& request, const std::string& peer) {
    return {.method = request.method, .target = request.target, .headers = request.headers, .peer = peer};
}

bool isChunked(const Response& response) {
    return response.source && response.source->size() == BodySource::kUnknownSize;
}

std::string headOf(const Response& response, bool keepAlive) {
    const size_t length = response.source ? response.source->size() : response.body.size();
    return fmt::format(FMT_COMPILE("HTTP/1.1 {} {}\r\nContent-Type: {}\r\n{}\r\nConnection: {}\r\n"
                                   "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n{}\r\n"),
                       response.status,
                       std::string_view(http::obsolete_reason(http::int_to_status(response.status))),
                       response.contentType,
                       isChunked(response) ? std::string("Transfer-Encoding: chunked")
                                           : fmt::format("Content-Length: {}", length),
                       keepAlive ? "keep-alive" : "close",
                       response.location.empty() ? "" : "Location: " + response.location + "\r\n");
}

/// A piece of a body of unknown size as it goes out; the empty one ends it.
std::string chunkOf(const std::string& piece) {
    return piece.empty() ? "0\r\n\r\n" : fmt::format(FMT_COMPILE("{:x}\r\n{}\r\n"), piece.size(), piece);
}

/// Reads all the time, which is how it learns that the peer of a long poll has left, but parses a request
/// only once the one before it is answered, and takes in a body only once the backend has admitted its
/// header. It lives as long as a read, a write or an open request refers to it. All but `hangUp_` belongs to
/// the socket's thread; that and the backend belong to the services' thread, and `hangUp_` holds nothing that
/// cannot end on another.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(Socket socket, std::unique_ptr<Occupancy::Seat> seat, const Peer& peer, Commons& commons)
        : socket_(std::move(socket)),
          peer_(peer.address),
          seat_(std::move(seat)),
          commons_(commons),
          share_(commons.budget, peer.sender),
          answers_(commons.answers, peer.sender),
          deadline_(socket_.get_executor(), [this] { onDeadline(); }),
          roomTimer_(socket_.get_executor()),
          mailbox_(asio::use_service<Mailbox>(socket_.get_executor().context())) {}

    ~Connection() { commons_.spareMemory.released(largestHeld_); }

    void start() {
        seat_->evictable([weak = weak_from_this(), executor = socket_.get_executor()] {
            asio::post(executor, [weak] {
                if (const auto self = weak.lock()) self->close();
            });
        });
        expectRequest(kPatience);
        read();
    }

private:
    enum class Phase { Header, Admitting, Body, Answer, Closing };

    void read() {
        if (input_.size() > kLargestInput) {
            // The rest waits in the socket until the backend has decided.
            if (phase_ == Phase::Admitting) return void(readingPaused_ = true);
            if (phase_ == Phase::Answer) return close();
            refuse(400, "malformed request");
        }
        socket_.async_read_some(asio::buffer(received_),
                                [self = shared_from_this()](error_code error, size_t size) {
                                    if (error) return self->onPeerGone();
                                    if (std::exchange(self->listedIdle_, false) && self->seat_) {
                                        self->seat_->busy();
                                    }
                                    self->take(size);
                                    self->parse();
                                    self->read();
                                });
    }

    /// A header stays in the input until it ends, and so does a body until it is admitted.
    void take(size_t size) {
        if (input_.size() + size > kLongInput) input_.reserve(std::max(input_.capacity(), kOwnMemory));
        input_.append(received_.data(), size);
        const size_t body = parser_ ? parser_->request.body.capacity() : 0;
        largestHeld_ = std::max(largestHeld_, input_.capacity() + body);
    }

    void expectRequest(std::chrono::seconds patience) {
        phase_ = Phase::Header;
        declared_ = 0;
        destination_.reset();
        deadline_.set(patience);
        if (input_.empty() && seat_) {
            // What a large request left behind is not kept for the next.
            if (input_.capacity() > 2 * kReadSize) input_.shrink_to_fit();
            listedIdle_ = true;
            seat_->idle([weak = weak_from_this(), executor = socket_.get_executor()] {
                asio::post(executor, [weak] {
                    if (const auto self = weak.lock()) self->closeIfIdle();
                });
            });
        }
        parser_.emplace();
        parser_->header_limit(kLongestHeader);
        // The limit depends on the route, which only the header tells.
        parser_->body_limit(std::numeric_limits<uint64_t>::max());
        parse();
        // The server may have closed the idle ones just before this one was listed.
        if (commons_.stopping) closeIfIdle();
    }

    void parse() {
        if (phase_ == Phase::Closing) input_.clear();
        while ((phase_ == Phase::Header || phase_ == Phase::Body) && !input_.empty()) {
            error_code error;
            input_.erase(0, parser_->put(asio::const_buffer(asio::buffer(input_)), error));
            if (error == http::error::need_more) return;
            if (error == http::error::header_limit) return refuse(431, "header too large");
            if (error == http::error::body_limit) return refuse(413, "request too large");
            if (error) return refuse(400, "malformed request");
            const size_t received = parser_->request.body.size();
            if (!share_.resize(held(received))) return refuse(429, "too many uploads");
            if (parser_->is_done()) return dispatch();
            if (phase_ == Phase::Header) {
                expectBody();
            } else {
                keepPace(received);
            }
        }
    }

    void expectBody() {
        phase_ = Phase::Body;
        bodyStart_ = Deadline::Clock::now();
        const auto length = parser_->content_length();
        // A body that came with its header costs nothing more to take.
        if (length && *length <= input_.size()) return;

        const size_t limit = commons_.backend.bodyLimit(destination());
        if (length && *length > limit) return refuse(413, "request too large");
        parser_->body_limit(limit);
        phase_ = Phase::Admitting;
        deadline_.set(kPatience);
        asio::post(commons_.services, [self = shared_from_this(), head = headOf(parser_->request, peer_),
                                       destination = destination()]() mutable {
            const auto admitted = [self](Admission admission) {
                self->mailbox_.post(self->commons_.services,
                                    [self, admission = std::move(admission)]() mutable {
                                        self->onAdmitted(std::move(admission));
                                    });
            };
            self->commons_.backend.admit(std::move(head), std::move(destination), admitted);
        });
    }

    void onAdmitted(Admission admission) {
        if (phase_ != Phase::Admitting) return;
        if (admission.refusal) return refuse(std::move(*admission.refusal));
        share_.belongTo(admission.user, admission.address);
        declared_ = parser_->content_length().value_or(0);
        if (!share_.resize(held(parser_->request.body.size()))) return refuse(429, "too many uploads");

        phase_ = Phase::Body;
        bodyStart_ = Deadline::Clock::now();
        keepPace(0);
        if (parser_->request.headers.contains("expect")) {
            // A peer that misses this sends its body anyway, after a moment.
            error_code ignored;
            socket_.write_some(asio::buffer(std::string_view("HTTP/1.1 100 Continue\r\n\r\n")), ignored);
        }
        parse();
        if (std::exchange(readingPaused_, false)) read();
    }

    /// What a body holds of the budget: what has come, and a little more where more is to come.
    size_t held(size_t received) const {
        return std::max(received, std::min(declared_, received + kBodyAdvance));
    }

    /// A body has as long as what has come of it takes at the slowest rate that is let through, so one that
    /// stalls is cut off however long it said it would be.
    void keepPace(size_t received) { deadline_.setAt(bodyStart_ + timeFor(received)); }

    void dispatch() {
        phase_ = Phase::Answer;
        deadline_.clear();
        // No route takes HEAD, and the refusal's body would put the connection out of step.
        const bool keepAlive = parser_->keep_alive() && parser_->request.method != "HEAD";
        parser_->request.peer = peer_;
        parser_->request.answerRoom = [weak = weak_from_this()](size_t bytes) -> size_t {
            const auto self = weak.lock();
            return self ? self->answers_.upTo(bytes) : 0;
        };
        destination();
        asio::post(commons_.services, [self = shared_from_this(), request = std::move(parser_->request),
                                       destination = std::move(*destination_), keepAlive]() mutable {
            self->hangUp_ = self->commons_.backend.handle(
                std::move(request), std::move(destination), [self, keepAlive](Response answer) {
                    self->mailbox_.post(self->commons_.services,
                                        [self, keepAlive, answer = std::move(answer)]() mutable {
                                            self->send(std::move(answer), keepAlive);
                                        });
                });
        });
    }

    /// Found once the header is in, and only once for the header and the body.
    const Router::Destination& destination() {
        if (!destination_) {
            destination_ = commons_.backend.destinationOf(parser_->request.method, parser_->request.target);
        }
        return *destination_;
    }

    /// In the form of the route's service, once the header has told the route.
    void refuse(int status, std::string_view reason) {
        refuse(destination_ ? commons_.backend.refusal(*destination_, status, reason)
                            : errorResponse(status, reason));
    }

    void refuse(Response refusal) {
        send(std::move(refusal), false);
        parser_.reset();
        input_.clear();
    }

    /// Writes the answer as its reader takes it, a piece at a time where it comes from elsewhere. It has as
    /// long as what its reader has taken takes at the slowest rate, and its bytes not yet taken count against
    /// what all answers may hold: an answer that is made whole waits its turn for room, a little while, and
    /// is otherwise refused as busy.
    void send(Response response, bool keepAlive) {
        givesWay_ = response.lastOnConnection;
        keepAlive = keepAlive && !givesWay_ && !commons_.stopping;
        if (!keepAlive) phase_ = Phase::Closing;
        share_.resize(0);
        head_ = headOf(response, keepAlive);
        chunked_ = isChunked(response);
        sourceEnded_ = false;
        piece_ = std::move(response.body);
        source_ = std::move(response.source);
        headSent_ = pieceSent_ = fetched_ = written_ = 0;
        writing_ = true;
        deadline_.clear();
        if (const auto grant = answers_.ask(piece_.size(), true, whenGranted(false))) return begin(*grant);
        roomTimer_.expires_after(kLongestRoomWait);
        roomTimer_.async_wait([self = shared_from_this()](error_code cancelled) {
            if (!cancelled && self->socket_.is_open() && self->answers_.stopWaiting())
                self->begin(AnswerRoom::Grant::Refused);
        });
    }

    /// Tells the connection, on its own thread, once the room that it waits for is held.
    std::function<void(AnswerRoom::Grant)> whenGranted(bool piece) {
        return [weak = weak_from_this(), executor = socket_.get_executor(), piece](AnswerRoom::Grant grant) {
            asio::post(executor, [weak, piece, grant] {
                const auto self = weak.lock();
                if (!self || !self->socket_.is_open()) return;
                piece ? self->onPieceRoom(grant, self->pieceWanted()) : self->begin(grant);
            });
        };
    }

    size_t pieceWanted() const { return chunked_ ? kPiece : std::min(kPiece, source_->size() - fetched_); }

    /// Once the answer has room, or has been refused it.
    void begin(AnswerRoom::Grant grant) {
        roomTimer_.cancel();
        if (grant == AnswerRoom::Grant::Refused) {
            std::exchange(piece_, {});
            source_.reset();
            return refuse(503, kBusy);
        }
        answerStart_ = Deadline::Clock::now();
        holdRoom(grant, piece_.size());
        deadline_.setAt(answerLimit());
        writeSome();
    }

    void holdRoom(AnswerRoom::Grant grant, size_t size) {
        onFloor_ = grant == AnswerRoom::Grant::Floor;
        if (onFloor_) {
            floorLimit_ =
                Deadline::Clock::now() + kFloorGrace + std::chrono::seconds(size / kSlowestBytesPerSecond);
        }
    }

    /// By when the reader has to have taken more, at the slowest rate let through.
    Deadline::Clock::time_point answerLimit() {
        const auto limit = answerStart_ + timeFor(taken());
        return onFloor_ ? std::min(limit, floorLimit_) : limit;
    }

    void writeSome() {
        const std::array buffers{asio::buffer(head_) + headSent_, asio::buffer(piece_) + pieceSent_};
        socket_.async_write_some(buffers, [self = shared_from_this()](error_code error, size_t size) {
            if (error) return self->close();
            self->wrote(size);
        });
    }

    void wrote(size_t size) {
        written_ += size;
        const size_t ofHead = std::min(size, head_.size() - headSent_);
        headSent_ += ofHead;
        pieceSent_ += size - ofHead;
        // An answer written whole, as most are, needs no look at what its reader has taken: what follows sets
        // the next deadline.
        const auto paceReader = [this] { deadline_.setAt(answerLimit()); };
        if (headSent_ < head_.size() || pieceSent_ < piece_.size()) return paceReader(), writeSome();
        if (piece_.size() > kLongInput) commons_.spareMemory.released(piece_.capacity());
        std::exchange(piece_, {});
        answers_.release();
        onFloor_ = false;
        if (source_ && (chunked_ ? !sourceEnded_ : fetched_ < source_->size())) return paceReader(), fetch();
        writing_ = false;
        std::exchange(head_, {});
        source_.reset();
        if (phase_ != Phase::Closing) return expectRequest(kIdleLimit);
        // One that gives way to another ends at once, unless that would reset it.
        givesWay_&& nothingUnread() ? close() : linger();
    }

    /// The next piece, once there is room for it. The wait is not the reader's fault, so it does not count.
    /// Should its turn not come soon, it takes a piece so small that it is not counted, as any small answer,
    /// and asks again for the next.
    void fetch() {
        const size_t wanted = pieceWanted();
        if (const auto grant = answers_.ask(wanted, false, whenGranted(true)))
            return readPiece(*grant, wanted);
        waitedSince_ = Deadline::Clock::now();
        deadline_.clear();
        roomTimer_.expires_after(kLongestPieceWait);
        roomTimer_.async_wait([self = shared_from_this(), wanted](error_code cancelled) {
            if (!cancelled && self->socket_.is_open() && self->answers_.stopWaiting())
                self->onPieceRoom(AnswerRoom::Grant::Room,
                                  std::min(wanted, self->commons_.answers.limits().alwaysFits));
        });
    }

    void onPieceRoom(AnswerRoom::Grant grant, size_t wanted) {
        roomTimer_.cancel();
        answerStart_ += Deadline::Clock::now() - waitedSince_;
        deadline_.setAt(answerLimit());
        readPiece(grant, wanted);
    }

    void readPiece(AnswerRoom::Grant grant, size_t wanted) {
        holdRoom(grant, wanted);
        asio::post(
            commons_.services, [self = shared_from_this(), source = source_, offset = fetched_, wanted] {
                source->read(offset, wanted, [self](std::optional<std::string> piece) {
                    self->mailbox_.post(self->commons_.services, [self, piece = std::move(piece)]() mutable {
                        self->onPiece(std::move(piece));
                    });
                });
            });
    }

    void onPiece(std::optional<std::string> piece) {
        if (!socket_.is_open()) return;
        // Gone meanwhile: the reader can tell from the length, or the missing last chunk, that it did not get
        // all of it.
        if (!piece || (piece->empty() && !chunked_)) return close();
        fetched_ += piece->size();
        pieceSent_ = 0;
        if (chunked_) {
            sourceEnded_ = piece->empty();
            piece_ = chunkOf(*piece);
            // Such a piece may be longer than the room asked for it, and holds what it takes.
            answers_.hold(piece_.size());
        } else {
            piece_ = std::move(*piece);
        }
        writeSome();
    }

    /// What the peer has taken of the answer, as against what waits in the socket to be taken.
    size_t taken() {
        int queued = 0;
        if (ioctl(socket_.native_handle(), SIOCOUTQ, &queued) != 0 || queued < 0) return 0;
        return written_ > static_cast<size_t>(queued) ? written_ - static_cast<size_t>(queued) : 0;
    }

    /// A reader may have taken more meanwhile than its last write showed, though a piece of the floor has its
    /// own limit all the same.
    void onDeadline() {
        if (writing_ && socket_.is_open()) {
            const auto limit = answerLimit();
            if (limit > Deadline::Clock::now()) return deadline_.setAt(limit);
        }
        close();
    }

    bool nothingUnread() {
        error_code unknown;
        return input_.empty() && socket_.available(unknown) == 0 && !unknown;
    }

    /// Closing with unread input would reset the connection, and the peer could lose the answer.
    void linger() {
        error_code ignored;
        socket_.shutdown(Socket::shutdown_send, ignored);
        deadline_.set(kLinger);
        if (!seat_) return;
        seat_->closing([weak = weak_from_this(), executor = socket_.get_executor()] {
            asio::post(executor, [weak] {
                if (const auto self = weak.lock()) self->close();
            });
        });
    }

    /// An answer that is already on its way may still be read, so the socket is left to close by itself.
    void onPeerGone() {
        phase_ = Phase::Closing;
        asio::post(commons_.services, [self = shared_from_this()] {
            if (self->hangUp_) self->hangUp_();
        });
    }

    /// Called to make room for a new connection: unless a request has begun since.
    void closeIfIdle() {
        if (phase_ == Phase::Header && input_.empty() && !parser_->got_some()) close();
    }

    /// What is left of the connection no longer holds a descriptor, so it gives up its seat at once.
    void close() {
        error_code ignored;
        socket_.close(ignored);
        seat_.reset();
        onPeerGone();
    }

    Socket socket_;
    const std::string peer_;
    std::unique_ptr<Occupancy::Seat> seat_;
    /// A copy, as connections that are still queued when the server stops end after whoever made them.
    const Commons commons_;
    BodyBudget::Share share_;
    AnswerRoom::Share answers_;  ///< what the answer under way holds that its reader has not taken
    bool onFloor_ = false;       ///< of the room, which it has to give back soon
    Deadline::Clock::time_point floorLimit_;
    Deadline::Clock::time_point waitedSince_;  ///< for room for the next piece
    Deadline deadline_;
    asio::steady_timer roomTimer_;
    Mailbox& mailbox_;  ///< for what the services' thread hands back
    Phase phase_ = Phase::Header;
    std::array<char, kReadSize> received_;
    std::string input_;       ///< received and not yet parsed
    size_t largestHeld_ = 0;  ///< of input and body together
    bool listedIdle_ = false;
    bool readingPaused_ = false;
    bool givesWay_ = false;  ///< the answer under way ends the connection to make room for another
    size_t declared_ = 0;    ///< the length of the body under way, where its header gave one
    Deadline::Clock::time_point bodyStart_;
    std::optional<RequestParser> parser_;
    std::optional<Router::Destination> destination_;
    bool writing_ = false;
    Deadline::Clock::time_point answerStart_;
    std::string head_;
    std::string piece_;  ///< of the body: all of it, or the piece under way of one from elsewhere
    std::shared_ptr<BodySource> source_;
    bool chunked_ = false;      ///< of a body from elsewhere whose size is not known
    bool sourceEnded_ = false;  ///< its last piece has come
    size_t headSent_ = 0;
    size_t pieceSent_ = 0;
    size_t fetched_ = 0;  ///< of the body from elsewhere
    size_t written_ = 0;  ///< into the socket, head and body
    Cancel hangUp_;
};

}  // namespace

void serveConnection(Socket socket, std::unique_ptr<Occupancy::Seat> seat, const Peer& peer,
                     Commons& commons) {
    error_code ignored;
    socket.non_blocking(true, ignored);
    socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    // Left to itself, the system lets what a reader has not taken grow to megabytes a connection, which no
    // room counts; this is enough to keep a fast link full.
    socket.set_option(asio::socket_base::send_buffer_size(kSendBuffer), ignored);
    const auto executor = socket.get_executor();
    asio::post(executor, [connection = std::make_shared<Connection>(std::move(socket), std::move(seat), peer,
                                                                    commons)] { connection->start(); });
}

}  // namespace quimbly::server
