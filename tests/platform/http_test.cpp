/*
 * Drives the real HTTP client against a server whose replies are written by hand. A request gets a
 * shared slot that its answer fills; the test waits until the server has the request, writes raw
 * bytes back, and runs the event loop until the slot is full. The server lives on the test's own
 * thread, so it sees nothing while the loop stands still.
 */
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "platform/desktop_test.h"
#include "platform/system/qt_http.h"

namespace quimbly {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

// The head may carry more header lines after the status, as in "302 Found\r\nLocation: /there";
// the length and the blank line follow it.
std::string reply(const std::string& head, const std::string& body) {
    return "HTTP/1.1 " + head + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

/// Against a loopback server that the test answers by hand.
class RealHttp : public DesktopTest {
protected:
    using Outcome = std::shared_ptr<std::optional<HttpResponse>>;

    RealHttp() {
        // Without a port given the system picks a free one, which send() reads back.
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) sockets_.push_back(socket);
        });
    }

    // The request's url holds only the path and query; the server's address is put before it here.
    // The callback shares ownership of the slot, so an answer may come after the test has dropped
    // its own.
    Outcome send(HttpRequest request = {}) {
        request.url = "http://127.0.0.1:" + std::to_string(server_.serverPort()) + request.url;
        const auto outcome = std::make_shared<std::optional<HttpResponse>>();
        // Each send replaces the last hang-up, so hangUp_ belongs to the newest request.
        hangUp_ = http_.send(request, [outcome](HttpResponse response) {
            EXPECT_FALSE(*outcome) << "answered twice";
            *outcome = std::move(response);
        });
        return outcome;
    }

    /// Waits for a request that ends in `tail`, and leaves its text in `heard_`.
    QTcpSocket& hear(const QByteArray& tail = "\r\n\r\n") {
        // Peeking leaves the bytes in place until the whole request is there. Once it is read the
        // socket no longer matches, so a kept connection can be heard again for its next request.
        const auto whole = [&](QTcpSocket* socket) {
            return socket->isOpen() && socket->peek(1 << 20).endsWith(tail);
        };
        if (!runUntil([&] { return std::ranges::any_of(sockets_, whole); }))
            throw std::runtime_error("no request");
        QTcpSocket& socket = **std::ranges::find_if(sockets_, whole);
        heard_ = socket.readAll().toStdString();
        return socket;
    }

    static HttpResponse await(const Outcome& outcome) {
        runUntil([&] { return outcome->has_value(); });
        // Throws if the wait ended without an answer, which fails the test.
        return outcome->value();
    }

    HttpResponse exchange(const std::string& answer, const HttpRequest& request = {}) {
        const Outcome outcome = send(request);
        // The blank line ends the headers only, so a request with a body is whole when its body
        // has come.
        hear(request.body.empty() ? "\r\n\r\n" : request.body.c_str()).write(answer.c_str());
        return await(outcome);
    }

    static bool closes(QTcpSocket& socket) {
        return runUntil([&] { return socket.state() == QTcpSocket::UnconnectedState; });
    }

    QTcpServer server_;
    // The server owns the sockets. Closed ones stay in the list, so its size counts the
    // connections ever made.
    std::vector<QTcpSocket*> sockets_;
    std::string heard_;
    QtHttp http_;
    Callback hangUp_;
};

TEST_F(RealHttp, SendsTheRequestAsGivenAndKeepsTheConnectionButNoCookies) {
    // The escapes must arrive as written: decoding %2F would split the path, and escaping again
    // would turn it into %252F.
    const std::string target = "/a%2Fb/%22%7B%25%20?where=%7B%22x%22%3A%2B1%26%7D";
    const HttpResponse response = exchange(reply("201 Created\r\nSet-Cookie: a=b", "made"),
                                           {.method = "PUT",
                                            .url = target,
                                            .headers = {{"X-Key", "k"}, {"Content-Type", "text/plain"}},
                                            .body = "payload"});
    EXPECT_THAT(heard_, AllOf(StartsWith("PUT " + target + " HTTP/1.1"), HasSubstr("X-Key: k\r\n"),
                              EndsWith("\r\n\r\npayload")));
    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.body, "made");

    exchange(reply("200 OK", ""), {.method = "DELETE"});
    EXPECT_THAT(heard_, AllOf(StartsWith("DELETE / "), Not(HasSubstr("Cookie"))));
    EXPECT_EQ(sockets_.size(), 1u);
}

TEST_F(RealHttp, ErrorsAndRedirectsAreAnswersWithTheirBodies) {
    // A WWW-Authenticate header makes Qt look for credentials; the 401 must still come out as a
    // plain answer. std::stoi reads the number and stops at the space.
    for (const std::string head : {"400 Bad", "401 Who", "401 Who\r\nWWW-Authenticate: Bearer realm=\"x\"",
                                   "403 No", "404 Gone", "429 Slow", "500 Oops", "503 Later"}) {
        const HttpResponse response = exchange(reply(head, "why"));
        EXPECT_EQ(response.status, std::stoi(head)) << head;
        EXPECT_EQ(response.body, "why") << head;
    }
    const HttpResponse moved = exchange(reply("302 Found\r\nLocation: /there", "elsewhere"));
    EXPECT_EQ(moved.status, 302);
    EXPECT_EQ(moved.location, "/there");
    EXPECT_EQ(moved.body, "elsewhere");
}

TEST_F(RealHttp, AReplyThatIsTooLargeOrCutShortIsNoAnswer) {
    // The limit is inclusive: four bytes pass at a limit of 4, five do not.
    EXPECT_TRUE(exchange(reply("200 OK", "1234"), {.maxReplyBytes = 4}).ok());
    EXPECT_FALSE(exchange(reply("200 OK", "12345"), {.maxReplyBytes = 4}).arrived());
    // Without a declared length, only the arriving bytes can show that the limit is passed.
    const char* chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n12345\r\n0\r\n\r\n";
    EXPECT_FALSE(exchange(chunked, {.maxReplyBytes = 4}).arrived());
    // Refused on its header: the body need not come.
    EXPECT_FALSE(exchange("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n", {.maxReplyBytes = 4}).arrived());

    // Qt can take a reply that a close cut short for a whole one. Its declared length gives it away; a
    // chunked reply has none, and its last chunk cannot be seen from here.
    const Outcome outcome = send();
    QTcpSocket& socket = hear();
    // Three of the nine declared bytes.
    socket.write("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc");
    socket.disconnectFromHost();
    EXPECT_FALSE(await(outcome).arrived());
}

TEST_F(RealHttp, TheTimeOutAlsoEndsAReplyThatKeepsTrickling) {
    const Outcome outcome = send({.timeout = 1s});
    QTcpSocket& socket = hear();
    socket.write("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n");
    // One byte goes out at each poll, at most one per millisecond, so the million would take over
    // a quarter of an hour. Only the one-second time-out can end this within the wait; a write
    // below zero means that the socket has closed.
    ASSERT_TRUE(runUntil([&] { return outcome->has_value() || socket.write("x") < 0; }));
    EXPECT_FALSE(await(outcome).arrived());
    EXPECT_TRUE(closes(socket));
}

TEST_F(RealHttp, AnAnswerThatKeepsComingIsWaitedForAndOneThatStopsKeepsWhatCame) {
    std::vector<std::string> parts;
    HttpRequest patient = {.timeout = 1s, .untilSilent = true, .keepsPart = true};
    patient.onPart = [&](std::string_view soFar) { parts.emplace_back(soFar); };
    const Outcome outcome = send(patient);
    QTcpSocket& socket = hear();
    socket.write("HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\n");
    // Twice as long as the time-out in all, but never a silence as long.
    QTimer trickle;
    int sent = 0;
    QObject::connect(&trickle, &QTimer::timeout, [&] {
        if (sent < 8) socket.write(std::string(1, static_cast<char>('a' + sent++)).c_str());
    });
    trickle.start(250);
    EXPECT_EQ(await(outcome).body, "abcdefgh");
    trickle.stop();
    ASSERT_THAT(parts, Not(IsEmpty()));
    EXPECT_EQ(parts.front(), "a");
    // Each part is the whole body so far and not just the new bytes, so all of them begin with the
    // first letter.
    EXPECT_THAT(parts, Each(StartsWith("a")));
    parts.clear();

    const Outcome stopped = send(patient);
    // Five of nine bytes, and then a silence that outlasts the time-out.
    hear().write("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n{\"a\":");
    const HttpResponse part = await(stopped);
    EXPECT_FALSE(part.arrived());
    EXPECT_TRUE(part.cutShort);
    EXPECT_EQ(part.body, "{\"a\":");

    const Outcome refused = send(patient);
    hear().write("HTTP/1.1 500 Oops\r\nContent-Length: 9\r\n\r\nwhy");
    EXPECT_EQ(await(refused).body, "") << "only a successful answer has a part worth keeping";
    // Only the part of the stopped reply: the body of the 500 is never passed on as a part.
    EXPECT_THAT(parts, ElementsAre("{\"a\":"));
}

TEST_F(RealHttp, HangingUpClosesTheConnectionAndReportsNothing) {
    const Outcome outcome = send();
    QTcpSocket& socket = hear();
    hangUp_();
    EXPECT_TRUE(closes(socket));
    // The wait for the close ran the event loop, so a report of the hang-up would have come by
    // now.
    EXPECT_FALSE(*outcome);
    // Hanging up twice must do no harm, and the client must still serve the next request.
    hangUp_();
    EXPECT_TRUE(exchange(reply("200 OK", "")).ok());
}

TEST_F(RealHttp, NeitherStalledDownloadsNorLongPollsDelayAPublish) {
    using enum HttpRequest::Lane;
    for (const auto lane :
         {Downloads, Downloads, Downloads, Downloads, Downloads, Downloads, Realtime, Realtime}) {
        send({.lane = lane});
        // Throws unless the request reaches the server, so all eight are open and unanswered when
        // the ninth is sent.
        hear();
    }
    EXPECT_TRUE(exchange(reply("200 OK", ""), {.lane = Realtime}).ok());
}

TEST_F(RealHttp, AConnectionThatTheServerClosedIsReplacedAndARefusalIsReported) {
    exchange(reply("200 OK", ""));
    // Nothing runs the event loop between this close and the next request, so the client may still
    // count on the old connection.
    sockets_.front()->abort();
    EXPECT_TRUE(exchange(reply("200 OK", ""),
                         {.method = "POST", .headers = {{"Content-Type", "a/b"}}, .body = "again"})
                    .ok());

    const Outcome outcome = send({.lane = HttpRequest::Lane::Downloads});
    server_.close();
    EXPECT_FALSE(await(outcome).arrived());
}

}  // namespace
}  // namespace quimbly
