// Somebody's login while somebody else sends 300 wrong passwords for one account at once, on the real server.

#include <list>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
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

constexpr int kGuesses = 300;
/// How long the guesses have to be under way before the other login starts.
constexpr auto kHeadStart = 200ms;

/// One request on a connection of its own, from the address that a proxy on the same machine names.
class Login {
public:
    Login(asio::io_context& io, const ServerProcess& server, const std::string& from, const Json& account)
        : socket_(io) {
        socket_.connect({asio::ip::address_v4::loopback(), server.port()});
        request_.method(http::verb::post);
        request_.target(account.contains("email") ? "/parse/1/users" : "/parse/1/login");
        request_.set("Host", "127.0.0.1");
        request_.set("X-Forwarded-For", from);
        request_.set("X-Parse-Application-Id", server.setting("psAppId"));
        request_.set("X-Parse-REST-API-Key", server.setting("psApiKey"));
        request_.body() = account.dump();
        request_.prepare_payload();
    }

    void send() {
        sent_ = Clock::now();
        http::write(socket_, request_);
        http::async_read(socket_, buffer_, response_, [this](auto error, size_t) {
            if (error) throw std::runtime_error(error.message());
            milliseconds_ = std::chrono::duration<double, std::milli>(Clock::now() - sent_).count();
        });
    }

    int status() const { return response_.result_int(); }
    double milliseconds() const { return milliseconds_; }

private:
    tcp::socket socket_;
    boost::beast::flat_buffer buffer_;
    http::request<http::string_body> request_;
    http::response<http::string_body> response_;
    Clock::time_point sent_;
    double milliseconds_ = 0;
};

Json account(const std::string& username, const std::string& password) {
    return {{"username", username}, {"password", password}};
}

}  // namespace

int main() {
    using namespace quimbly::bench;

    // As behind a proxy, whose connections are all from one address.
    const ServerProcess server({"--connections-per-address", "0"});
    asio::io_context io;
    for (const char* username : {"target", "other"}) {
        Json fields = account(username, "sesame");
        fields["email"] = std::string(username) + "@example.org";
        Login signUp(io, server, "198.51.100.1", fields);
        signUp.send();
        io.run();
        io.restart();
    }

    std::list<Login> guesses;
    for (int i = 0; i < kGuesses; ++i)
        guesses.emplace_back(io, server, "192.0.2.1", account("target", "guess"));
    for (Login& guess : guesses) guess.send();
    io.run_for(kHeadStart);
    Login other(io, server, "198.51.100.1", account("other", "sesame"));
    other.send();
    io.run();

    if (other.status() != 200) throw std::runtime_error("the other login failed");
    const auto hashed =
        std::ranges::count_if(guesses, [](const Login& guess) { return guess.status() == 404; });
    double slowest = 0;
    for (const Login& guess : guesses) slowest = std::max(slowest, guess.milliseconds());
    report("logins_other_ms", other.milliseconds());
    report("logins_guesses_hashed", static_cast<double>(hashed));
    report("logins_guesses_answered_ms", slowest);
}
