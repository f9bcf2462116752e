// The store's one disk thread and the room for answers, under requests that each ask much of them: 40 readers
// from one address that take a getgroups of 63 MiB at 17 KiB/s; 8 such getgroups at once, read as fast as may
// be; 8 rows of 16 MiB at once that are refused for room; 4 pushes at once to a tag of 20,000 devices. Each
// with how long an honest login takes meanwhile and the most memory that the server holds. Then readers from
// three addresses whose fetches of about 60 MB each hold all the room for answers, read at 17 KiB/s, while an
// honest photo and an honest getgroups of 63 MiB are timed.

#include <sys/socket.h>

#include <array>
#include <atomic>
#include <list>
#include <thread>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <nlohmann/json.hpp>

#include "support/figures.h"
#include "support/server_process.h"

namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;
using quimbly::test::ServerProcess;
using namespace std::chrono_literals;
using namespace quimbly::bench;

constexpr int kInvitees = 40;
constexpr int kGroups = 5200;
constexpr int kSlowReaders = 40;
constexpr size_t kSlowBytesPerSecond = 17 << 10;
constexpr auto kSlowReading = 20s;
constexpr int kBurst = 8;
constexpr int kDevices = 20000;
constexpr int kPushers = 4;
constexpr auto kLoginEvery = 250ms;
constexpr int kHoldingAddresses = 3;
/// Rows small enough that the fetches fill the room to within one of them, from as many senders as may
/// leave a receiver that many rows.
constexpr int kSendersHeld = 10;
constexpr int kRowsHeld = 100;
constexpr size_t kRowHeld = 60'000;
constexpr size_t kHonestPhoto = 1'000'000;
/// As long as a phone waits for a photo, and then some.
constexpr auto kHonestPatience = 60s;

/// An address of its own for each number, in a range that no real host has.
std::string addressNumbered(int number) {
    return "198.18." + std::to_string(number / 250) + "." + std::to_string(1 + number % 250);
}

/// Speaks HTTP/1.1 with the server in raw bytes, one request on a connection of its own, from a loopback
/// address of its own choosing, which the limits per address count.
class Exchange {
public:
    Exchange(asio::io_context& io, const ServerProcess& server, const std::string& request,
             const std::string& from = "127.0.0.1", int receiveBuffer = 0)
        : socket_(io) {
        socket_.open(tcp::v4());
        if (receiveBuffer > 0) socket_.set_option(asio::socket_base::receive_buffer_size(receiveBuffer));
        socket_.bind({asio::ip::make_address_v4(from), 0});
        socket_.connect({asio::ip::address_v4::loopback(), server.port()});
        asio::write(socket_, asio::buffer(request));
    }

    /// Reads what has come, up to `most` bytes, without waiting; false once the server has closed.
    bool take(size_t most) {
        socket_.non_blocking(true);
        std::string piece(most, '\0');
        boost::system::error_code error;
        const size_t size = socket_.read_some(asio::buffer(piece), error);
        if (error == asio::error::would_block) return true;
        taken_ += size;
        return !error;
    }

    /// Whether the server has begun to answer.
    bool answered() const { return socket_.available() > 0; }

    /// All that comes until the server closes.
    std::string rest() {
        socket_.non_blocking(false);
        std::string bytes;
        boost::system::error_code closed;
        asio::read(socket_, asio::dynamic_buffer(bytes), closed);
        taken_ += bytes.size();
        return bytes;
    }

    /// All that comes until the server closes, unless that takes longer than `patience`: then what came.
    std::string restWithin(std::chrono::seconds patience) {
        socket_.non_blocking(true);
        std::string bytes;
        const auto end = Clock::now() + patience;
        std::array<char, 64 << 10> piece{};
        for (boost::system::error_code error; !error && Clock::now() < end;) {
            const size_t size = socket_.read_some(asio::buffer(piece), error);
            bytes.append(piece.data(), size);
            if (error == asio::error::would_block) {
                error = {};
                std::this_thread::sleep_for(1ms);
            }
        }
        taken_ += bytes.size();
        return bytes;
    }

    size_t taken() const { return taken_; }

private:
    tcp::socket socket_;
    size_t taken_ = 0;
};

class Bench {
public:
    Bench() : server_({"--connections-per-address", "0"}) {}

    /// A request with the cloud's keys, as a proxy on the same machine forwards it from `from`.
    std::string cloudRequest(const std::string& path, const Json& body, const std::string& token = "",
                             const std::string& from = "203.0.113.1") const {
        const std::string text = body.dump();
        return "POST /parse/1" + path + " HTTP/1.1\r\nConnection: close\r\nX-Forwarded-For: " + from +
               "\r\nX-Parse-Application-Id: " + server_.setting("psAppId") +
               "\r\nX-Parse-REST-API-Key: " + server_.setting("psApiKey") +
               "\r\nX-Parse-Session-Token: " + token + "\r\nContent-Length: " + std::to_string(text.size()) +
               "\r\n\r\n" + text;
    }

    std::string pushRequest(const std::string& method, const std::string& path, const Json& body,
                            const std::string& from) const {
        const std::string text = body.dump();
        return method + " " + path + " HTTP/1.1\r\nConnection: close\r\nX-Forwarded-For: " + from +
               "\r\nx-pushbots-appid: " + server_.setting("pbAppId") +
               "\r\nx-pushbots-secret: " + server_.setting("pbSecretId") +
               "\r\nContent-Length: " + std::to_string(text.size()) + "\r\n\r\n" + text;
    }

    /// The body of the answer to a request that must succeed.
    Json ask(const std::string& request) {
        const std::string answer = Exchange(io_, server_, request).rest();
        if (!answer.starts_with("HTTP/1.1 20")) {
            throw std::runtime_error("refused: " + request.substr(0, request.find(' ', 5)) + ": " +
                                     answer.substr(0, 300));
        }
        return Json::parse(answer.substr(answer.find("\r\n\r\n") + 4));
    }

    Json signUp(const std::string& name, int number, const std::string& fullName = "N") {
        return ask(cloudRequest("/users",
                                {{"username", name},
                                 {"password", "sesame"},
                                 {"email", name + "@example.org"},
                                 {"uFullName", fullName}},
                                "", addressNumbered(number)));
    }

    double loginMilliseconds() {
        const std::string login =
            cloudRequest("/login", {{"username", "honest"}, {"password", "sesame"}}, "", "198.51.100.7");
        return millisecondsOf([&] { ask(login); });
    }

    double serverMegabytes() const { return residentMegabytes(std::to_string(server_.pid())); }

    asio::io_context& io() { return io_; }
    const ServerProcess& server() const { return server_; }

private:
    const ServerProcess server_;
    asio::io_context io_;
};

/// Logs in honestly while `busy` holds, and samples the server's memory meanwhile.
struct Meanwhile {
    std::vector<double> logins;
    double mostMegabytes = 0;

    template <class Busy>
    void watch(Bench& bench, Busy busy) {
        for (auto next = Clock::now(); busy();) {
            mostMegabytes = std::max(mostMegabytes, bench.serverMegabytes());
            if (Clock::now() < next) continue;
            logins.push_back(bench.loginMilliseconds());
            next = Clock::now() + kLoginEvery;
        }
    }

    void report(const std::string& name) const {
        quimbly::bench::report(name + "_login_p95_ms", percentile(logins, 95));
        quimbly::bench::report(name + "_login_max_ms", percentile(logins, 100));
        quimbly::bench::report(name + "_server_mb", mostMegabytes);
    }
};

/// An owner in 5,200 groups, each with 40 invitees of long names: a getgroups of about 63 MiB.
struct ManyGroups {
    explicit ManyGroups(Bench& bench) {
        const Json owner = bench.signUp("owner", 0);
        token = owner["sessionToken"];
        Json invitees = Json::array();
        for (int n = 1; n <= kInvitees; ++n) {
            const Json invitee = bench.signUp("invitee" + std::to_string(n), n);
            invitees.push_back({{"uid", invitee["objectId"]},
                                {"fbid", invitee["objectId"]},
                                {"name", std::string(254, 'n')},
                                {"ltype", "E"}});
        }
        const Json members = {
            {{"uid", owner["objectId"]}, {"fbid", owner["objectId"]}, {"name", "Owner"}, {"ltype", "E"}}};
        for (int n = 0; n < kGroups; ++n) {
            const Json group = {{"gName", std::string(254, 'g')},
                                {"oObjId", owner["objectId"]},
                                {"gUsers", members},
                                {"gReqUsers", invitees},
                                {"gLType", "G"}};
            ids.push_back(bench.ask(bench.cloudRequest("/classes/Zezavezod", group, token))["objectId"]);
        }
        request = bench.cloudRequest("/functions/getgroups", {{"uGroups", ids}}, token);
    }

    std::string token;
    std::vector<std::string> ids;
    std::string request;
};

void slowGroupReaders(Bench& bench, const ManyGroups& groups) {
    std::list<Exchange> readers;
    for (int n = 0; n < kSlowReaders; ++n)
        readers.emplace_back(bench.io(), bench.server(), groups.request, "127.0.0.2", 16 << 10);
    const auto start = Clock::now();
    Meanwhile meanwhile;
    // Each takes its share of a second's bytes ten times a second.
    auto nextRead = start;
    meanwhile.watch(bench, [&] {
        if (Clock::now() >= nextRead) {
            for (Exchange& reader : readers) reader.take(kSlowBytesPerSecond / 10);
            nextRead += 100ms;
        }
        return Clock::now() - start < kSlowReading;
    });
    meanwhile.report("disk_slow_getgroups");
}

/// Requests that all go at once, each read as fast as it comes.
void burst(Bench& bench, const std::string& name, const std::vector<std::string>& requests) {
    std::vector<std::thread> threads;
    std::atomic<int> done = 0;
    for (const std::string& request : requests) {
        threads.emplace_back([&bench, &done, request] {
            asio::io_context io;
            Exchange(io, bench.server(), request).rest();
            ++done;
        });
    }
    Meanwhile meanwhile;
    const auto all = static_cast<int>(requests.size());
    meanwhile.watch(bench, [&] { return done < all; });
    for (std::thread& thread : threads) thread.join();
    meanwhile.report(name);
}

/// Rows of 16 MiB to somebody for whom the sender has no more room.
std::vector<std::string> refusedRows(Bench& bench) {
    const Json sender = bench.signUp("sender", 100), receiver = bench.signUp("receiver", 101);
    Json row = {{"userObjId", receiver["objectId"]},
                {"fromObjId", sender["objectId"]},
                {"message", "mail"},
                {"tmhandled", "N"},
                {"time", 1}};
    const Json event = {{"mid", "1"}, {"mx", "100"}, {"my", "200"}, {"maction", "M"}, {"mtime", 5}};
    row["veskmail"] = Json(((16u << 20) - (64u << 10)) / (event.dump().size() + 1), event);
    const std::string request = bench.cloudRequest("/classes/RecentVesk", row, sender["sessionToken"]);
    for (int n = 0; n < 2; ++n) bench.ask(request);
    return std::vector<std::string>(kBurst, request);
}

/// Pushes to one tag that 20,000 devices have.
std::vector<std::string> crowdPushes(Bench& bench) {
    for (int n = 0; n < kDevices; ++n) {
        const std::string token = "device" + std::to_string(n), from = addressNumbered(1000 + n / 20);
        bench.ask(bench.pushRequest("PUT", "/push/register", {{"token", token}, {"platform", 0}}, from));
        bench.ask(bench.pushRequest("PUT", "/push/tag", {{"token", token}, {"platform", 0}, {"tag", "crowd"}},
                                    from));
    }
    const Json push = {{"platform", {0, 1}}, {"msg", "everyone"}, {"badge", "+1"}, {"tags", {"crowd"}}};
    return std::vector<std::string>(kPushers, bench.pushRequest("POST", "/push/push/all", push, "192.0.2.3"));
}

/// How long an honest request takes, read as fast as it comes: its milliseconds, and whether it came whole.
std::pair<double, bool> honestMilliseconds(Bench& bench, const std::string& request,
                                           const std::string& whole) {
    const auto start = Clock::now();
    const std::string answer = Exchange(bench.io(), bench.server(), request).restWithin(kHonestPatience);
    const double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return {milliseconds, answer.starts_with("HTTP/1.1 200") && answer.ends_with(whole)};
}

/// Receivers from three addresses with 60 MB waiting each, whose fetches hold all the room for answers
/// while they are read at 17 KiB/s; meanwhile an honest photo and an honest getgroups are timed.
void roomHeld(Bench& bench, const ManyGroups& groups) {
    const Json honest = bench.ask(
        bench.cloudRequest("/login", {{"username", "honest"}, {"password", "sesame"}}, "", "198.51.100.7"));
    const std::string photo = "\xFF\xD8" + std::string(kHonestPhoto - 2, 'p');
    const std::string upload =
        "POST /parse/1/files/pic.jpg HTTP/1.1\r\nConnection: close\r\nX-Parse-Application-Id: " +
        bench.server().setting("psAppId") +
        "\r\nX-Parse-REST-API-Key: " + bench.server().setting("psApiKey") +
        "\r\nX-Parse-Session-Token: " + honest["sessionToken"].get<std::string>() +
        "\r\nContent-Length: " + std::to_string(photo.size()) + "\r\n\r\n" + photo;
    const std::string name = bench.ask(upload)["name"];
    const std::string download = "GET /parse/1/files/" + name + " HTTP/1.1\r\nConnection: close\r\n\r\n";

    std::vector<std::string> fetches;
    for (int n = 0; n < kHoldingAddresses; ++n) {
        const Json receiver = bench.signUp("holder" + std::to_string(n), 300 + n);
        for (int m = 0; m < kSendersHeld; ++m) {
            const int number = n * kSendersHeld + m;
            const Json sender = bench.signUp("holdersender" + std::to_string(number), 400 + number);
            const std::string row =
                bench.cloudRequest("/classes/RecentVesk",
                                   {{"userObjId", receiver["objectId"]},
                                    {"fromObjId", sender["objectId"]},
                                    {"tmhandled", "N"},
                                    {"veskmail", Json::array({std::string(kRowHeld, 'm')})}},
                                   sender["sessionToken"]);
            for (int r = 0; r < kRowsHeld; ++r) bench.ask(row);
        }
        fetches.push_back(
            bench.cloudRequest("/functions/getveskesio", Json::object(), receiver["sessionToken"]));
    }
    std::list<Exchange> readers;
    for (int n = 0; n < kHoldingAddresses; ++n)
        readers.emplace_back(bench.io(), bench.server(), fetches[n], "127.0.0." + std::to_string(2 + n),
                             16 << 10);
    std::atomic<bool> reading = true;
    std::thread slowly([&] {
        for (auto next = Clock::now(); reading; next += 100ms) {
            for (Exchange& reader : readers) reader.take(kSlowBytesPerSecond / 10);
            std::this_thread::sleep_until(next + 100ms);
        }
    });
    // Until all three have begun to answer, and so hold what room they found.
    for (Exchange& reader : readers) {
        while (reader.taken() == 0) std::this_thread::sleep_for(10ms);
    }
    double mostMegabytes = bench.serverMegabytes();
    const auto [photoMilliseconds, photoCame] = honestMilliseconds(bench, download, photo);
    mostMegabytes = std::max(mostMegabytes, bench.serverMegabytes());
    const auto [groupsMilliseconds, groupsCame] =
        honestMilliseconds(bench, groups.request, "]}\r\n0\r\n\r\n");
    mostMegabytes = std::max(mostMegabytes, bench.serverMegabytes());
    reading = false;
    slowly.join();
    quimbly::bench::report("disk_room_held_photo_ms", photoMilliseconds);
    quimbly::bench::report("disk_room_held_photo_whole", photoCame ? 1 : 0);
    quimbly::bench::report("disk_room_held_getgroups_ms", groupsMilliseconds);
    quimbly::bench::report("disk_room_held_getgroups_whole", groupsCame ? 1 : 0);
    quimbly::bench::report("disk_room_held_server_mb", mostMegabytes);
}

}  // namespace

/// `room` alone runs the last case.
int main(int argc, char** argv) {
    const bool roomAlone = argc > 1 && std::string_view(argv[1]) == "room";
    Bench bench;
    bench.signUp("honest", 200);
    const ManyGroups groups(bench);
    if (!roomAlone) {
        slowGroupReaders(bench, groups);
        burst(bench, "disk_burst_getgroups", std::vector<std::string>(kBurst, groups.request));
        burst(bench, "disk_burst_refused_rows", refusedRows(bench));
        burst(bench, "disk_burst_pushes", crowdPushes(bench));
    }
    roomHeld(bench, groups);
}
