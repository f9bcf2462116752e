// The push service of the real server under devices that confirm nothing: each polls again and again with
// its first cursor, on a connection of its own, and so is handed all that waits for it every time. 400
// devices from 20 addresses under 100 pushes of 15 KB; 2,000 devices from 100 addresses under 20 such pushes;
// and 4 or 32 pushes of 15 KB at once to a tag of 200,000 devices. Each with the most memory that the server
// holds, what it writes to the devices, an honest login's time meanwhile and how soon an honest phone hears
// its own push.

#include <atomic>
#include <list>
#include <thread>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <boost/asio/connect.hpp>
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
using quimbly::test::ServerProcess;
using namespace std::chrono_literals;
using namespace quimbly::bench;

constexpr size_t kPushBytes = 15'000;
constexpr auto kAttack = 10s;
constexpr auto kLoginEvery = 250ms;
constexpr int kBigTag = 200'000;

/// An address of its own for each number, in a range that no real host has.
std::string addressNumbered(int number) {
    return "198.18." + std::to_string(number / 250) + "." + std::to_string(1 + number % 250);
}

std::string deviceNumbered(int number) {
    return "device" + std::to_string(number);
}

/// Requests with the push service's keys, as a proxy on the same machine forwards them from `from`.
class Requests {
public:
    explicit Requests(const ServerProcess& server) : server_(server) {}

    http::request<http::string_body> push(const std::string& method, const std::string& path,
                                          const Json& body, const std::string& from) const {
        http::request<http::string_body> request(method == "PUT" ? http::verb::put : http::verb::post,
                                                 "/push" + path, 11);
        headers(request, from);
        request.set("x-pushbots-secret", server_.setting("pbSecretId"));
        request.set(http::field::content_type, "application/json");
        request.body() = body.dump();
        request.prepare_payload();
        return request;
    }

    /// Without `after`, the first poll of a device, which is answered at once with its cursor.
    http::request<http::string_body> poll(const std::string& device, std::optional<int64_t> after,
                                          const std::string& from) const {
        const std::string query = after ? "?after=" + std::to_string(*after) : "";
        http::request<http::string_body> request(http::verb::get, "/push/poll" + query, 11);
        headers(request, from);
        request.set("x-device-token", device);
        return request;
    }

    http::request<http::string_body> cloud(const std::string& path, const Json& body,
                                           const std::string& from) const {
        http::request<http::string_body> request(http::verb::post, "/parse/1" + path, 11);
        headers(request, from);
        request.set("X-Parse-Application-Id", server_.setting("psAppId"));
        request.set("X-Parse-REST-API-Key", server_.setting("psApiKey"));
        request.body() = body.dump();
        request.prepare_payload();
        return request;
    }

    /// Pushes of 15 KB to a tag, each with its number at the end of its text.
    http::request<http::string_body> largePush(const std::string& tag, int number) const {
        std::string text(kPushBytes, 'x');
        text += std::to_string(number);
        const Json body = {{"platform", {0, 1}},
                           {"msg", text},
                           {"badge", "+1"},
                           {"tags", {tag}},
                           {"payload", {{"sound", "tm.mp3"}, {"custom", {{"ttype", "M"}}}}}};
        return push("POST", "/push/all", body, "192.0.2.3");
    }

private:
    void headers(http::request<http::string_body>& request, const std::string& from) const {
        request.set(http::field::host, "127.0.0.1");
        request.set("X-Forwarded-For", from);
        request.set("x-pushbots-appid", server_.setting("pbAppId"));
    }

    const ServerProcess& server_;
};

/// One kept-alive connection on which requests go one after the other.
class Connection {
public:
    Connection(asio::io_context& io, const ServerProcess& server) : socket_(io) {
        socket_.connect({asio::ip::address_v4::loopback(), server.port()});
    }

    http::response<http::string_body> ask(const http::request<http::string_body>& request) {
        http::write(socket_, request);
        return read();
    }

    void send(const http::request<http::string_body>& request) { http::write(socket_, request); }

    http::response<http::string_body> read() {
        http::response_parser<http::string_body> parser;
        parser.body_limit(boost::none);
        http::read(socket_, buffer_, parser);
        return parser.release();
    }

private:
    tcp::socket socket_;
    boost::beast::flat_buffer buffer_;
};

/// A device that confirms nothing: it polls with the cursor of its first answer whenever it is answered, and
/// counts the bytes of what it is handed.
class Keeper {
public:
    Keeper(asio::io_context& io, const ServerProcess& server, http::request<http::string_body> poll,
           const std::atomic<bool>& stopping, std::atomic<uint64_t>& taken)
        : io_(io),
          server_(server),
          poll_(std::move(poll)),
          stopping_(stopping),
          taken_(taken),
          socket_(io),
          pause_(io) {}

    void start() {
        socket_ = tcp::socket(io_);
        socket_.async_connect({asio::ip::address_v4::loopback(), server_.port()}, [this](auto error) {
            if (error) return again();
            poll();
        });
    }

private:
    void poll() {
        http::async_write(socket_, poll_, [this](auto error, size_t) {
            if (error) return again();
            parser_.emplace();
            parser_->body_limit(boost::none);
            http::async_read(socket_, buffer_, *parser_, [this](auto failed, size_t) {
                if (failed) return again();
                taken_ += parser_->get().body().size();
                if (stopping_) return;
                parser_->keep_alive() ? poll() : again();
            });
        });
    }

    /// After a refusal or an early answer that closes the connection.
    void again() {
        if (stopping_) return;
        boost::system::error_code ignored;
        socket_.close(ignored);
        buffer_.clear();
        pause_.expires_after(10ms);
        pause_.async_wait([this](auto) { start(); });
    }

    asio::io_context& io_;
    const ServerProcess& server_;
    const http::request<http::string_body> poll_;
    const std::atomic<bool>& stopping_;
    std::atomic<uint64_t>& taken_;
    tcp::socket socket_;
    asio::steady_timer pause_;
    boost::beast::flat_buffer buffer_;
    std::optional<http::response_parser<http::string_body>> parser_;
};

/// The keepers' polls, on a thread of their own.
class Keepers {
public:
    Keepers(const ServerProcess& server, const Requests& requests, int devices, int first) {
        for (int n = 0; n < devices; ++n) {
            keepers_.emplace_back(io_, server,
                                  requests.poll(deviceNumbered(first + n), 0, addressNumbered(n / 20)),
                                  stopping_, taken_);
            keepers_.back().start();
        }
        thread_ = std::thread([this] { io_.run(); });
    }

    ~Keepers() {
        stopping_ = true;
        io_.stop();
        thread_.join();
    }

    uint64_t taken() const { return taken_; }

private:
    asio::io_context io_;
    std::atomic<bool> stopping_ = false;
    std::atomic<uint64_t> taken_ = 0;
    std::list<Keeper> keepers_;
    std::thread thread_;
};

class Bench {
public:
    Bench() : server_({"--connections-per-address", "0"}), requests_(server_), setup_(io_, server_) {
        expect(setup_.ask(requests_.cloud(
            "/users", {{"username", "honest"}, {"password", "sesame"}, {"email", "honest@example.org"}},
            "198.51.100.7")));
        addDevice("honest-phone", "honest", "198.51.100.7");
    }

    /// Devices numbered from `first`, 20 from each address, as each address makes only so many known.
    void addDevices(int count, int first, const std::string& tag) {
        for (int n = 0; n < count; ++n) addDevice(deviceNumbered(first + n), tag, addressNumbered(n / 20));
    }

    /// Logs in honestly every so often, and watches the server's memory, while `step` goes on.
    template <class Step>
    void watch(Clock::duration span, Step step) {
        const auto end = Clock::now() + span;
        for (auto nextLogin = Clock::now(); Clock::now() < end;) {
            step();
            mostMegabytes_ = std::max(mostMegabytes_, residentMegabytes(std::to_string(server_.pid())));
            if (Clock::now() < nextLogin) {
                std::this_thread::sleep_for(5ms);
                continue;
            }
            logins_.push_back(millisecondsOf([&] {
                Connection login(io_, server_);
                expect(login.ask(requests_.cloud("/login", {{"username", "honest"}, {"password", "sesame"}},
                                                 "198.51.100.7")));
            }));
            nextLogin = Clock::now() + kLoginEvery;
        }
    }

    /// How long the honest phone, whose poll waits, takes to be handed a push to its tag.
    double honestPushMilliseconds() {
        Connection phone(io_, server_);
        const Json first =
            Json::parse(expect(phone.ask(requests_.poll("honest-phone", std::nullopt, "198.51.100.7"))));
        phone.send(requests_.poll("honest-phone", first.at("cursor").get<int64_t>(), "198.51.100.7"));
        std::this_thread::sleep_for(100ms);
        const Json push = {{"platform", {0, 1}},
                           {"msg", "Ada"},
                           {"badge", "+1"},
                           {"tags", {"honest"}},
                           {"payload", {{"sound", "ta.mp3"}, {"custom", {{"ttype", "T"}}}}}};
        return millisecondsOf([&] {
            Connection pusher(io_, server_);
            expect(pusher.ask(requests_.push("POST", "/push/all", push, "198.51.100.8")));
            const Json heard = Json::parse(expect(phone.read()));
            if (heard.at("notifications").empty()) throw std::runtime_error("the honest phone heard nothing");
        });
    }

    void report(const std::string& name) {
        quimbly::bench::report(name + "_server_mb", mostMegabytes_);
        quimbly::bench::report(name + "_login_p95_ms", percentile(logins_, 95));
        quimbly::bench::report(name + "_login_max_ms", percentile(logins_, 100));
        quimbly::bench::report(name + "_honest_push_ms", honestPushMilliseconds());
    }

    const ServerProcess& server() const { return server_; }
    ServerProcess& server() { return server_; }
    const Requests& requests() const { return requests_; }
    Connection& setup() { return setup_; }
    asio::io_context& io() { return io_; }

    static std::string expect(const http::response<http::string_body>& answer) {
        if (answer.result_int() / 100 != 2)
            throw std::runtime_error(std::to_string(answer.result_int()) + " " +
                                     answer.body().substr(0, 200));
        return answer.body();
    }

private:
    void addDevice(const std::string& device, const std::string& tag, const std::string& from) {
        expect(setup_.ask(requests_.push("PUT", "/register", {{"token", device}, {"platform", 0}}, from)));
        expect(setup_.ask(
            requests_.push("PUT", "/tag", {{"token", device}, {"platform", 0}, {"tag", tag}}, from)));
    }

    ServerProcess server_;
    const Requests requests_;
    asio::io_context io_;
    Connection setup_;
    double mostMegabytes_ = 0;
    std::vector<double> logins_;
};

/// Devices that keep all they are sent, under pushes of 15 KB to their tag, one after the other.
void keepers(const std::string& name, int devices, int pushes) {
    Bench bench;
    bench.addDevices(devices, 0, "keepers");
    const Keepers keepers(bench.server(), bench.requests(), devices, 0);
    std::this_thread::sleep_for(1s);

    int pushed = 0;
    Connection pusher(bench.io(), bench.server());
    const uint64_t before = keepers.taken();
    const auto start = Clock::now();
    bench.watch(kAttack, [&] {
        if (pushed < pushes) Bench::expect(pusher.ask(bench.requests().largePush("keepers", pushed++)));
    });
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    report(name + "_answers_mib_per_s", static_cast<double>(keepers.taken() - before) / (1 << 20) / seconds);
    bench.report(name);
}

/// Fills the store with devices of one tag at once, as registering them one by one would take minutes.
void addTaggedDevices(ServerProcess& server, int count, const std::string& tag) {
    server.kill();
    {
        SQLite::Database db((server.dataDir() / "quimbly.sqlite").string(), SQLite::OPEN_READWRITE);
        SQLite::Transaction transaction(db);
        SQLite::Statement device(db, "INSERT INTO devices (device) VALUES (?)");
        SQLite::Statement tagged(db, "INSERT INTO tags VALUES (?, ?)");
        for (int n = 0; n < count; ++n) {
            // The store knows a device by the fingerprint of its token, which these made-up ones only stand
            // for.
            const std::string name = "crowd" + std::to_string(n);
            device.bind(1, name);
            device.exec();
            device.reset();
            tagged.bind(1, tag);
            tagged.bind(2, name);
            tagged.exec();
            tagged.reset();
        }
        transaction.commit();
    }
    server.restart();
}

/// Pushes at once from one address, again and again, to a tag of 200,000 devices.
void bigTag(const std::string& name, int senders) {
    Bench bench;
    addTaggedDevices(bench.server(), kBigTag, "crowd");
    std::atomic<bool> stopping = false;
    std::atomic<int> pushes = 0;
    std::vector<std::thread> pushers;
    for (int n = 0; n < senders; ++n) {
        pushers.emplace_back([&, n] {
            asio::io_context io;
            while (!stopping) {
                Connection pusher(io, bench.server());
                Bench::expect(pusher.ask(bench.requests().largePush("crowd", n)));
                ++pushes;
            }
        });
    }
    const auto start = Clock::now();
    bench.watch(kAttack, [] {});
    // Those that reached all of the tag.
    report(name + "_pushes_per_s", pushes / std::chrono::duration<double>(Clock::now() - start).count());
    bench.report(name);
    stopping = true;
    for (std::thread& pusher : pushers) pusher.join();
}

}  // namespace

/// All cases, or those named.
int main(int argc, char** argv) {
    const std::vector<std::string> named(argv + 1, argv + argc);
    const auto runs = [&named](const std::string& name) {
        return named.empty() || std::ranges::count(named, name);
    };
    if (runs("keepers")) keepers("push_keepers", 400, 100);
    if (runs("crowd")) keepers("push_crowd", 2000, 20);
    if (runs("big_tag")) bigTag("push_big_tag", 4);
    if (runs("big_tag_32")) bigTag("push_big_tag_32", 32);
}
