// The real server under 250, 500 and 1,000 vesks at once, both sides at 25 messages a second, while others
// log in. Each size runs against a fresh server, so the growth of the cost from one size to the next shows.

#include <sys/resource.h>

#include <deque>
#include <future>
#include <list>
#include <thread>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include "support/figures.h"
#include "support/server_process.h"

namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;
using quimbly::bench::percentile;
using quimbly::bench::residentMegabytes;
using quimbly::test::ServerProcess;
using namespace std::chrono_literals;

constexpr auto kInterval = 40ms;
constexpr int kMessagesEach = 10s / kInterval;
constexpr auto kLoginPause = 100ms;
/// Each client thread drives this many streams, so that the clients keep up as the load grows.
constexpr int kStreamsPerThread = 250;
/// About the size of a batch of finger moves.
const std::string kElements(150, 'm');

/// Each phone of a vesk on an address of its own, as the server allows one address only so many connections.
asio::ip::address_v4 phoneAddress(int phone) {
    return asio::ip::make_address_v4((127u << 24) + (1u << 16) + static_cast<unsigned>(phone));
}

/// A kept-alive connection with one request at a time. Any failure ends the benchmark.
class Link {
public:
    Link(asio::io_context& io, unsigned short port,
         asio::ip::address_v4 from = asio::ip::address_v4::loopback())
        : socket_(io) {
        socket_.open(tcp::v4());
        socket_.bind({from, 0});
        socket_.connect({asio::ip::address_v4::loopback(), port});
        socket_.set_option(tcp::no_delay(true));
        setHeader("Host", "127.0.0.1");
    }

    void setHeader(const std::string& name, const std::string& value) { request_.set(name, value); }

    /// A POST, or a GET when there is no body.
    void send(const std::string& target, std::string body, std::function<void(const std::string&)> then) {
        request_.method(body.empty() ? http::verb::get : http::verb::post);
        request_.target(target);
        request_.body() = std::move(body);
        request_.prepare_payload();
        http::write(socket_, request_);
        response_ = {};
        http::async_read(socket_, buffer_, response_, [this, then = std::move(then)](auto error, size_t) {
            if (error) throw std::runtime_error(error.message());
            if (response_.result_int() >= 300) throw std::runtime_error(response_.body());
            then(std::string(std::move(response_.body())));
        });
    }

private:
    tcp::socket socket_;
    boost::beast::flat_buffer buffer_;
    http::request<http::string_body> request_;
    http::response<http::string_body> response_;
};

struct Tally {
    std::vector<double> milliseconds;
    int reordered = 0;
};

/// One direction of a vesk: a publisher that waits for each answer, and its partner's long poll.
class Stream {
public:
    Stream(asio::io_context& io, const ServerProcess& server, int number, Clock::time_point start,
           Tally& tally)
        : publisher_(io, server.port(), phoneAddress(number)),
          subscriber_(io, server.port(), phoneAddress(number ^ 1)),
          timer_(io, start),
          tally_(tally) {
        const std::string channel = fmt::format("FROM{}TO{}", number, number ^ 1);
        const std::string key = server.setting("subscribeKey");
        publishPath_ =
            fmt::format("/realtime/publish/{}/{}/0/{}/0?uuid=a", server.setting("publishKey"), key, channel);
        subscribePath_ = fmt::format("/realtime/v2/subscribe/{}/{}/0?uuid=b&tr=1&tt=", key, channel);
        poll("0");
        tick();
    }

private:
    /// A message is stamped when it is made, so waiting behind the one before it counts as delay.
    void tick() {
        timer_.async_wait([this](auto) {
            outbox_.push_back(fmt::format(R"({{"n":{},"at":{},"elements":"{}"}})", ++made_,
                                          Clock::now().time_since_epoch().count(), kElements));
            if (outbox_.size() == 1) publish();
            timer_.expires_at(timer_.expiry() + kInterval);
            if (made_ < kMessagesEach) tick();
        });
    }

    void publish() {
        publisher_.send(publishPath_, outbox_.front(), [this](const std::string&) {
            outbox_.pop_front();
            if (!outbox_.empty()) publish();
        });
    }

    void poll(const std::string& token) {
        subscriber_.send(subscribePath_ + token, "", [this](const std::string& body) {
            const Json reply = Json::parse(body);
            for (const Json& item : reply["m"]) receive(item["d"]);
            if (newest_ < kMessagesEach) poll(reply["t"]["t"]);
        });
    }

    void receive(const Json& message) {
        const Clock::time_point made(Clock::duration(message["at"].get<Clock::rep>()));
        tally_.milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - made).count());
        if (message["n"] <= newest_) ++tally_.reordered;
        newest_ = std::max(newest_, message["n"].get<int>());
    }

    Link publisher_, subscriber_;
    asio::steady_timer timer_;
    Tally& tally_;
    std::string publishPath_, subscribePath_;
    std::deque<std::string> outbox_;
    int made_ = 0;
    int newest_ = 0;
};

/// Runs one thread's share of the streams, whose beats are spread evenly over the interval.
Tally relay(const ServerProcess& server, int streamCount, int threads, int share, Clock::time_point start) {
    asio::io_context io(1);
    Tally tally;
    std::list<Stream> streams;
    for (int number = share; number < streamCount; number += threads) {
        streams.emplace_back(io, server, number, start + Clock::duration(kInterval) * number / streamCount,
                             tally);
    }
    io.run_until(start + kInterval * kMessagesEach + 10s);
    return tally;
}

/// Each person who signs up on an address of their own, as the server allows one address only so many
/// sign-ups.
asio::ip::address_v4 newcomerAddress(int newcomer) {
    return asio::ip::make_address_v4((127u << 24) + (2u << 16) + static_cast<unsigned>(newcomer));
}

/// Signs people up and in, one after another, and gives the number of logins.
int logInUntil(const ServerProcess& server, Clock::time_point end) {
    asio::io_context io;
    int logins = 0;
    for (; Clock::now() < end; ++logins) {
        Link link(io, server.port(), newcomerAddress(logins));
        link.setHeader("X-Parse-Application-Id", server.setting("psAppId"));
        link.setHeader("X-Parse-REST-API-Key", server.setting("psApiKey"));
        const std::string account = fmt::format(R"({{"username":"user{}","password":"sesame"}})", logins);
        for (const char* path : {"/parse/1/users", "/parse/1/login"}) {
            link.send(path, account, [](const std::string&) {});
            io.restart();
            io.run();
        }
        std::this_thread::sleep_for(kLoginPause);
    }
    return logins;
}

struct Round {
    Tally total;
    int streams = 0;
    int logins = 0;
    double peakMegabytes = 0;

    double lost() const {
        return static_cast<double>(streams * kMessagesEach - std::ssize(total.milliseconds));
    }
};

/// Runs `vesks` vesks at once against a fresh server while others log in.
Round runRound(int vesks) {
    Round round;
    round.streams = 2 * vesks;
    const int threads = std::max(1, round.streams / kStreamsPerThread);
    const ServerProcess server;
    const auto start = Clock::now() + 2s;
    std::vector<std::future<Tally>> shares;
    for (int share = 0; share < threads; ++share) {
        shares.push_back(
            std::async(std::launch::async, relay, std::cref(server), round.streams, threads, share, start));
    }
    auto logins =
        std::async(std::launch::async, logInUntil, std::cref(server), start + kInterval * kMessagesEach);

    while (logins.wait_for(10ms) == std::future_status::timeout) {
        round.peakMegabytes = std::max(round.peakMegabytes, residentMegabytes(std::to_string(server.pid())));
    }
    for (auto& share : shares) {
        const Tally tally = share.get();
        round.total.milliseconds.insert(round.total.milliseconds.end(), tally.milliseconds.begin(),
                                        tally.milliseconds.end());
        round.total.reordered += tally.reordered;
    }
    round.logins = logins.get();
    return round;
}

}  // namespace

int main() {
    using namespace quimbly::bench;

    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);

    const Round base = runRound(250);
    report("relay_lost", base.lost());
    report("relay_reordered", base.total.reordered);
    report("relay_ms_p50", percentile(base.total.milliseconds, 50));
    report("relay_ms_p99", percentile(base.total.milliseconds, 99));
    report("relay_server_rss_mb", base.peakMegabytes);
    report("relay_logins", base.logins);

    const Round middle = runRound(500);
    report("relay_500_ms_p99", percentile(middle.total.milliseconds, 99));

    const Round large = runRound(1000);
    report("relay_1000_lost", large.lost());
    report("relay_1000_ms_p99", percentile(large.total.milliseconds, 99));
    report("relay_1000_server_rss_mb", large.peakMegabytes);
}
