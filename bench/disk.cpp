// The store's one disk thread and the room for answers, under requests that each ask much of them: 40 readers
// from one address that take a getgroups of 63 MiB at 17 KiB/s; 8 such getgroups at once, read as fast as may
// be; 8 rows of 16 MiB at once that are refused for room; 4 pushes at once to a tag of 20,000 devices. Each
// with how long an honest login takes meanwhile and the most memory that the server holds. Then, while an
// honest photo and an honest getgroups of 63 MiB are timed: readers from three addresses of fetches of about
// 60 MB each, read at 17 KiB/s, which held all the room for answers while a reply was made whole; and 3,000
// readers of the photo from three addresses at 17 KiB/s, which hold all of it a piece each. Then slow readers
// from three addresses of fetches of rows of 16 MiB that would fill the room for answers, with a victim's
// fetch; and 8 people searches at a time over a million users, each with an honest login's times and the
// server's memory.

#include <sys/resource.h>
#include <sys/socket.h>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <array>
#include <atomic>
#include <list>
#include <mutex>
#include <thread>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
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
constexpr int kSlowFetchAddresses = 3;
constexpr int kSlowFetchesPerAddress = 2;
constexpr auto kSlowFetching = 30s;
constexpr int kPeople = 1'000'000;
constexpr int kSearchers = 8;
constexpr auto kSearching = 10s;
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
constexpr int kPieceHolders = 3000;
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

    /// The body of the answer, also of one in chunks; none when it breaks off.
    std::optional<std::string> body() {
        namespace http = boost::beast::http;
        socket_.non_blocking(false);
        boost::beast::flat_buffer buffer;
        http::response_parser<http::string_body> answer;
        answer.body_limit(boost::none);
        boost::system::error_code error;
        http::read(socket_, buffer, answer, error);
        if (error) return std::nullopt;
        return answer.release().body();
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
    ServerProcess& server() { return server_; }

private:
    ServerProcess server_;
    asio::io_context io_;
};

/// Until the server has given back to the system what the writing of large rows took, so that what a case
/// holds is not hidden by what came before it.
void settle() {
    std::this_thread::sleep_for(12s);
}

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
    const auto start = Clock::now();
    meanwhile.watch(bench, [&] { return done < all; });
    report(name + "_all_ms", std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    for (std::thread& thread : threads) thread.join();
    meanwhile.report(name);
}

/// A row of about 16 MiB, as a phone might send it.
Json largeRow(const Json& from, const Json& to, size_t bytes = (16u << 20) - (64u << 10)) {
    Json row = {{"userObjId", to["objectId"]},
                {"fromObjId", from["objectId"]},
                {"message", "mail"},
                {"tmhandled", "N"},
                {"time", 1}};
    const Json event = {{"mid", "1"}, {"mx", "100"}, {"my", "200"}, {"maction", "M"}, {"mtime", 5}};
    row["veskmail"] = Json(bytes / (event.dump().size() + 1), event);
    return row;
}

/// Rows of 16 MiB from 8 senders at 8 addresses, each to somebody for whom the sender has no more room, so
/// that no bound on uploads under way turns any of them away before its room is looked at.
std::vector<std::string> refusedRows(Bench& bench) {
    const Json receivers[] = {bench.signUp("receiver", 101), bench.signUp("receiver2", 102)};
    std::vector<std::string> requests;
    for (int n = 0; n < kBurst; ++n) {
        const Json sender = bench.signUp("sender" + std::to_string(n), 110 + n);
        // Half of them to each receiver, so that all that waits for either stays within its bound.
        const std::string request =
            bench.cloudRequest("/classes/RecentVesk", largeRow(sender, receivers[n % 2]),
                               sender["sessionToken"], addressNumbered(110 + n));
        for (int row = 0; row < 2; ++row) bench.ask(request);
        requests.push_back(request);
    }
    settle();
    return requests;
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

/// Three addresses each fetch for two people, who have three rows of 16 MiB waiting each, and take their
/// answers at 17 KiB/s: were the answers held whole, that is all the room there is for them. Meanwhile a
/// victim fetches a friend's short row and two of 1 MiB, from an address of its own.
void slowFetchReaders(Bench& bench) {
    const Json senders[] = {bench.signUp("fetchsender1", 300), bench.signUp("fetchsender2", 301)};
    std::vector<std::pair<std::string, std::string>> fetches;  // request, address
    for (int address = 0; address < kSlowFetchAddresses; ++address) {
        for (int n = 0; n < kSlowFetchesPerAddress; ++n) {
            const int number = 310 + address * kSlowFetchesPerAddress + n;
            const Json reader = bench.signUp("slowreader" + std::to_string(number), number);
            for (int row = 0; row < 3; ++row) {
                const Json& from = senders[row % 2];
                bench.ask(
                    bench.cloudRequest("/classes/RecentVesk", largeRow(from, reader), from["sessionToken"]));
            }
            fetches.emplace_back(bench.cloudRequest("/functions/getveskesio", Json::object(),
                                                    reader["sessionToken"], "203.0.113.1"),
                                 "127.0.0." + std::to_string(3 + address));
        }
    }
    const Json victim = bench.signUp("victim", 330), friendly = bench.signUp("friend", 331);
    Json note = largeRow(friendly, victim, 2000);
    bench.ask(bench.cloudRequest("/classes/RecentVesk", note, friendly["sessionToken"]));
    for (int n = 0; n < 2; ++n) {
        bench.ask(bench.cloudRequest("/classes/RecentVesk", largeRow(senders[n], victim, 1 << 20),
                                     senders[n]["sessionToken"]));
    }
    const std::string victimsFetch =
        bench.cloudRequest("/functions/getveskesio", Json::object(), victim["sessionToken"], "198.51.100.9");

    settle();
    std::list<Exchange> readers;
    for (const auto& [request, address] : fetches)
        readers.emplace_back(bench.io(), bench.server(), request, address, 16 << 10);
    const auto start = Clock::now();
    Meanwhile meanwhile;
    auto nextRead = start;
    bool fetched = false;
    double victimRows = 0, victimMilliseconds = 0;
    meanwhile.watch(bench, [&] {
        if (Clock::now() >= nextRead) {
            for (Exchange& reader : readers) reader.take(kSlowBytesPerSecond / 10);
            nextRead += 100ms;
        }
        // Once the slow readers have had their answers begun.
        if (!fetched && Clock::now() - start > 5s) {
            fetched = true;
            std::optional<std::string> body;
            victimMilliseconds = millisecondsOf(
                [&] { body = Exchange(bench.io(), bench.server(), victimsFetch, "127.0.0.9").body(); });
            if (body) victimRows = static_cast<double>(Json::parse(*body)["result"].size());
        }
        return Clock::now() - start < kSlowFetching;
    });
    meanwhile.report("disk_slow_fetches");
    report("disk_slow_fetches_victim_rows", victimRows);
    report("disk_slow_fetches_victim_ms", victimMilliseconds);
}

/// A million users, 100,000 of whom have "Ann" in their names, written into the store while the server is
/// stopped, as signing them up would take hours.
void manyPeople(Bench& bench) {
    ServerProcess& server = bench.server();
    server.kill();
    {
        SQLite::Database db((server.dataDir() / "quimbly.sqlite").string(), SQLite::OPEN_READWRITE);
        SQLite::Transaction transaction(db);
        SQLite::Statement user(db, R"sql(
            INSERT INTO users (id, username, email, social_id, password_hash, profile, created, updated,
                               username_key, email_key, name_key)
            VALUES (?1, ?2, '', NULL, 'x', json_object('uFullName', ?3), '2026-01-01T00:00:00.000Z',
                    '2026-01-01T00:00:00.000Z', ?2, NULL, lower(?3)))sql");
        for (int n = 0; n < kPeople; ++n) {
            const std::string number = std::to_string(n);
            user.bind(1, "person" + number);
            user.bind(2, "person" + number);
            user.bind(3, (n % 10 == 0 ? "Ann Person " : "Someone Else ") + number);
            user.exec();
            user.reset();
        }
        transaction.commit();
    }
    server.restart();
}

/// Searches that go again as soon as they are answered, from as many addresses.
void searches(Bench& bench, const std::string& token) {
    const std::string search = bench.cloudRequest("/functions/getpersonsc", {{"qStr", "ann"}}, token);
    report("disk_search_alone_ms", millisecondsOf([&] { bench.ask(search); }));
    std::vector<std::thread> threads;
    std::atomic<bool> searching = true;
    std::mutex timesMutex;
    std::vector<double> times;
    for (int n = 0; n < kSearchers; ++n) {
        threads.emplace_back([&, n] {
            asio::io_context io;
            const std::string request = bench.cloudRequest("/functions/getpersonsc", {{"qStr", "ann"}}, token,
                                                           addressNumbered(400 + n));
            while (searching) {
                const double time = millisecondsOf([&] { Exchange(io, bench.server(), request).rest(); });
                const std::lock_guard lock(timesMutex);
                times.push_back(time);
            }
        });
    }
    const auto start = Clock::now();
    Meanwhile meanwhile;
    meanwhile.watch(bench, [&] { return Clock::now() - start < kSearching; });
    searching = false;
    for (std::thread& thread : threads) thread.join();
    meanwhile.report("disk_searches");
    report("disk_searches_p95_ms", percentile(times, 95));
}

/// How long an honest request takes, read as fast as it comes: its milliseconds, and whether it came whole.
std::pair<double, bool> honestMilliseconds(Bench& bench, const std::string& request,
                                           const std::string& whole) {
    const auto start = Clock::now();
    const std::string answer = Exchange(bench.io(), bench.server(), request).restWithin(kHonestPatience);
    const double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return {milliseconds, answer.starts_with("HTTP/1.1 200") && answer.ends_with(whole)};
}

/// Slow readers, at 17 KiB/s each, of requests that are all sent before any is read.
class SlowReaders {
public:
    SlowReaders(Bench& bench, const std::vector<std::pair<std::string, std::string>>& requestsFrom) {
        for (const auto& [request, from] : requestsFrom)
            readers_.emplace_back(bench.io(), bench.server(), request, from, 16 << 10);
        thread_ = std::thread([this] {
            for (auto next = Clock::now(); going_; next += 100ms) {
                for (Exchange& reader : readers_) reader.take(kSlowBytesPerSecond / 10);
                std::this_thread::sleep_until(next + 100ms);
            }
        });
        // Until all have begun to be answered, and so hold what room they found.
        for (Exchange& reader : readers_) {
            while (reader.taken() == 0) std::this_thread::sleep_for(10ms);
        }
    }
    ~SlowReaders() {
        going_ = false;
        thread_.join();
    }
    SlowReaders(const SlowReaders&) = delete;
    SlowReaders& operator=(const SlowReaders&) = delete;

private:
    std::list<Exchange> readers_;
    std::atomic<bool> going_ = true;
    std::thread thread_;
};

/// An honest photo of 1 MB and an honest getgroups, timed while `held` holds the room for answers.
struct Honest {
    Honest(Bench& bench, const ManyGroups& many) : groups(many.request) {
        const Json honest = bench.ask(bench.cloudRequest(
            "/login", {{"username", "honest"}, {"password", "sesame"}}, "", "198.51.100.7"));
        photo = "\xFF\xD8" + std::string(kHonestPhoto - 2, 'p');
        const std::string upload =
            "POST /parse/1/files/pic.jpg HTTP/1.1\r\nConnection: close\r\nX-Parse-Application-Id: " +
            bench.server().setting("psAppId") +
            "\r\nX-Parse-REST-API-Key: " + bench.server().setting("psApiKey") +
            "\r\nX-Parse-Session-Token: " + honest["sessionToken"].get<std::string>() +
            "\r\nContent-Length: " + std::to_string(photo.size()) + "\r\n\r\n" + photo;
        download = "GET /parse/1/files/" + bench.ask(upload)["name"].get<std::string>() +
                   " HTTP/1.1\r\nConnection: close\r\n\r\n";
    }

    void timeAndReport(Bench& bench, const std::string& name) const {
        double mostMegabytes = bench.serverMegabytes();
        const auto [photoMilliseconds, photoCame] = honestMilliseconds(bench, download, photo);
        mostMegabytes = std::max(mostMegabytes, bench.serverMegabytes());
        const auto [groupsMilliseconds, groupsCame] = honestMilliseconds(bench, groups, "]}\r\n0\r\n\r\n");
        mostMegabytes = std::max(mostMegabytes, bench.serverMegabytes());
        quimbly::bench::report(name + "_photo_ms", photoMilliseconds);
        quimbly::bench::report(name + "_photo_whole", photoCame ? 1 : 0);
        quimbly::bench::report(name + "_getgroups_ms", groupsMilliseconds);
        quimbly::bench::report(name + "_getgroups_whole", groupsCame ? 1 : 0);
        quimbly::bench::report(name + "_server_mb", mostMegabytes);
    }

    std::string groups;
    std::string photo;
    std::string download;
};

/// Receivers from three addresses with 60 MB waiting each, read at 17 KiB/s: fetches that held all the room
/// for answers while a reply was made whole to the room there was.
void roomHeld(Bench& bench, const Honest& honest) {
    std::vector<std::pair<std::string, std::string>> fetches;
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
        fetches.emplace_back(
            bench.cloudRequest("/functions/getveskesio", Json::object(), receiver["sessionToken"]),
            "127.0.0." + std::to_string(2 + n));
    }
    const SlowReaders readers(bench, fetches);
    honest.timeAndReport(bench, "disk_room_held");
}

/// 3,000 readers of the photo from three addresses, at 17 KiB/s each: once what the system takes of each is
/// full, each holds a piece, and together more than all the room there is.
void piecesHeld(Bench& bench, const Honest& honest) {
    // One descriptor each, beside the bench's own.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    std::vector<std::pair<std::string, std::string>> downloads;
    for (int n = 0; n < kPieceHolders; ++n)
        downloads.emplace_back(honest.download, "127.0.0." + std::to_string(2 + n % kHoldingAddresses));
    const SlowReaders readers(bench, downloads);
    // Until what the system takes of each is full.
    std::this_thread::sleep_for(2s);
    honest.timeAndReport(bench, "disk_pieces_held");
}

}  // namespace

/// `room` alone runs the cases of the room for answers, after the groups are made; `rows` the refused rows
/// alone.
int main(int argc, char** argv) {
    const bool roomAlone = argc > 1 && std::string_view(argv[1]) == "room";
    if (argc > 1 && std::string_view(argv[1]) == "rows") {
        Bench bench;
        bench.signUp("honest", 200);
        burst(bench, "disk_burst_refused_rows", refusedRows(bench));
        return 0;
    }
    Bench bench;
    bench.signUp("honest", 200);
    const ManyGroups groups(bench);
    if (!roomAlone) {
        slowGroupReaders(bench, groups);
        burst(bench, "disk_burst_getgroups", std::vector<std::string>(kBurst, groups.request));
        burst(bench, "disk_burst_refused_rows", refusedRows(bench));
        burst(bench, "disk_burst_pushes", crowdPushes(bench));
    }
    const Honest honest(bench, groups);
    roomHeld(bench, honest);
    piecesHeld(bench, honest);
    if (roomAlone) return 0;
    slowFetchReaders(bench);
    manyPeople(bench);
    searches(bench, groups.token);
}
