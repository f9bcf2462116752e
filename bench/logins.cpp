// Honest logins and sign-ups on the real server while others guess and sign up in bulk: 300 wrong passwords
// for one account at once from one address; one wrong password from each of 1,000 addresses; sign-ups under
// somebody's name from 130 addresses. Also how long a login takes for a name that exists and for one that
// does not, and how many sign-ups one address gets.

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
using namespace quimbly::bench;

constexpr int kGuesses = 300;
/// How long the crowd has to be under way before the honest login starts.
constexpr auto kHeadStart = 200ms;
constexpr int kCrowd = 1000;
/// The crowd's guesses go to this many accounts of its own, fewer than ten each, so that all are hashed.
constexpr int kCrowdAccounts = 100;
constexpr int kSquatters = 130;
constexpr int kSignUpsPerSquatter = 8;
constexpr int kTimedLogins = 20;
constexpr int kSignUpsTried = 40;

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
            answered_ = true;
        });
    }

    /// 0 until it is answered.
    int status() const { return answered_ ? response_.result_int() : 0; }
    double milliseconds() const { return milliseconds_; }

private:
    tcp::socket socket_;
    boost::beast::flat_buffer buffer_;
    http::request<http::string_body> request_;
    http::response<http::string_body> response_;
    Clock::time_point sent_;
    double milliseconds_ = 0;
    bool answered_ = false;
};

Json account(const std::string& username, const std::string& password) {
    return {{"username", username}, {"password", password}};
}

Json registration(const std::string& username, const std::string& email) {
    Json fields = account(username, "sesame");
    fields["email"] = email;
    return fields;
}

/// An address of its own for each number, in a range that no real host has.
std::string addressNumbered(int number) {
    return "198.18." + std::to_string(number / 250) + "." + std::to_string(1 + number % 250);
}

class Bench {
public:
    /// As behind a proxy, whose connections are all from one address.
    Bench() : server_({"--connections-per-address", "0"}) {}

    /// Sends one request and waits for its answer.
    Login& once(const std::string& from, const Json& fields) {
        Login& login = done_.emplace_back(io_, server_, from, fields);
        login.send();
        io_.run();
        io_.restart();
        return login;
    }

    void signUp(const std::string& username, const std::string& from) {
        if (once(from, registration(username, username + "@example.org")).status() != 201) {
            throw std::runtime_error("could not sign up " + username);
        }
    }

    /// Sends the crowd's requests, and after a head start the honest ones; waits for all.
    void race(std::list<Login>& crowd, std::list<Login>& honest) {
        for (Login& each : crowd) each.send();
        io_.run_for(kHeadStart);
        // The crowd may have had all its answers by then.
        io_.restart();
        for (Login& each : honest) each.send();
        io_.run();
        io_.restart();
    }

    asio::io_context& io() { return io_; }
    const ServerProcess& server() const { return server_; }

private:
    const ServerProcess server_;
    asio::io_context io_;
    std::list<Login> done_;
};

int answered(const std::list<Login>& logins, int status) {
    return static_cast<int>(
        std::ranges::count_if(logins, [status](const Login& l) { return l.status() == status; }));
}

double slowest(const std::list<Login>& logins) {
    double most = 0;
    for (const Login& login : logins) most = std::max(most, login.milliseconds());
    return most;
}

/// 300 wrong passwords for one account from one address.
void oneAccountGuessed() {
    Bench bench;
    bench.signUp("target", "198.51.100.1");
    bench.signUp("other", "198.51.100.2");
    std::list<Login> guesses, honest;
    for (int i = 0; i < kGuesses; ++i)
        guesses.emplace_back(bench.io(), bench.server(), "192.0.2.1", account("target", "guess"));
    honest.emplace_back(bench.io(), bench.server(), "198.51.100.1", account("other", "sesame"));
    bench.race(guesses, honest);

    if (honest.front().status() != 200) throw std::runtime_error("the other login failed");
    report("logins_other_ms", honest.front().milliseconds());
    report("logins_guesses_hashed", answered(guesses, 404));
    report("logins_guesses_answered_ms", slowest(guesses));
}

/// One wrong password from each of 1,000 addresses, for accounts that the crowd made itself.
void crowdGuesses() {
    Bench bench;
    for (int i = 0; i < kCrowdAccounts; ++i)
        bench.signUp("crowd" + std::to_string(i), addressNumbered(5000 + i));
    bench.signUp("other", "198.51.100.1");
    std::list<Login> guesses, honest;
    for (int i = 0; i < kCrowd; ++i) {
        const Json guess = account("crowd" + std::to_string(i % kCrowdAccounts), "guess");
        guesses.emplace_back(bench.io(), bench.server(), addressNumbered(i), guess);
    }
    honest.emplace_back(bench.io(), bench.server(), "198.51.100.1", account("other", "sesame"));
    bench.race(guesses, honest);

    report("logins_crowd_other_ms", honest.front().milliseconds());
    report("logins_crowd_other_status", honest.front().status());
    report("logins_crowd_hashed", answered(guesses, 404));
    report("logins_crowd_answered_ms", slowest(guesses));
    // What a phone that gives up after 30 s would have seen, and the login that it then makes.
    report("logins_crowd_other_again_status",
           bench.once("198.51.100.1", account("other", "sesame")).status());
}

/// Sign-ups under somebody's name from 130 addresses, eight at a time each, while that person logs in.
void nameSquatted() {
    Bench bench;
    bench.signUp("victim", "198.51.100.1");
    std::list<Login> squatters, victim;
    for (int i = 0; i < kSquatters * kSignUpsPerSquatter; ++i) {
        const Json fields = registration("victim", "squat" + std::to_string(i) + "@example.org");
        squatters.emplace_back(bench.io(), bench.server(), addressNumbered(i / kSignUpsPerSquatter), fields);
    }
    for (int i = 0; i < 10; ++i)
        victim.emplace_back(bench.io(), bench.server(), "198.51.100.1", account("victim", "sesame"));
    bench.race(squatters, victim);

    report("logins_squatted_victim_ok", answered(victim, 200));
    report("logins_squatted_victim_ms", slowest(victim));
    report("logins_squatted_answered_ms", slowest(squatters));
    report("logins_squatted_after_status", bench.once("203.0.113.1", account("victim", "sesame")).status());
}

/// Sequential logins with a wrong password, for a name that exists and one that does not.
void unknownNames() {
    Bench bench;
    // Fewer than ten failures each, so that none is held off.
    for (int i = 0; i < 3; ++i) bench.signUp("known" + std::to_string(i), addressNumbered(100 + i));
    std::vector<double> known, unknown;
    for (int i = 0; i < kTimedLogins; ++i) {
        const std::string from = addressNumbered(i);
        known.push_back(bench.once(from, account("known" + std::to_string(i % 3), "guess")).milliseconds());
        unknown.push_back(bench.once(from, account("nobody" + std::to_string(i), "guess")).milliseconds());
    }
    report("logins_known_name_ms", percentile(known, 50));
    report("logins_unknown_name_ms", percentile(unknown, 50));
}

/// Sign-ups one after the other from one address.
void signUpsFromOneAddress() {
    Bench bench;
    int made = 0;
    for (int i = 0; i < kSignUpsTried; ++i) {
        const std::string name = "many" + std::to_string(i);
        made += bench.once("192.0.2.9", registration(name, name + "@example.org")).status() == 201;
    }
    report("logins_signups_from_one_address", made);
}

}  // namespace

int main() {
    oneAccountGuessed();
    crowdGuesses();
    nameSquatted();
    unknownNames();
    signUpsFromOneAddress();
}
