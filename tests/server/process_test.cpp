#include <sys/mount.h>
#include <sys/resource.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ranges>
#include <thread>

#include <gmock/gmock.h>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>

#include "server/base/json.h"
#include "support/server_process.h"

namespace quimbly::server {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using namespace std::chrono_literals;
using namespace testing;

/// The real program, spoken to in raw bytes so that a test can be as rude as it likes.
class ServerProgram : public Test {
protected:
    explicit ServerProgram(std::vector<std::string> arguments = {"--demo"}, size_t openFiles = 0)
        : server_(std::move(arguments), openFiles) {}

    /// From the address given, as each of 127.0.0.0/8 is another peer on loopback.
    /// A reader's room for what it has not taken can be made small.
    tcp::socket open(const std::string& bytes, const std::string& from = "127.0.0.1", int receiveBuffer = 0) {
        tcp::socket socket(io_);
        socket.open(tcp::v4());
        if (receiveBuffer > 0) socket.set_option(asio::socket_base::receive_buffer_size(receiveBuffer));
        socket.bind({asio::ip::make_address_v4(from), 0});
        socket.connect({asio::ip::address_v4::loopback(), server_.port()});
        boost::system::error_code closedEarly;
        asio::write(socket, asio::buffer(bytes), closedEarly);
        return socket;
    }

    /// All that the server sends until it closes the connection.
    /// Whether the server closes it within this time, in which it sends nothing.
    static bool closedWithin(tcp::socket& socket, std::chrono::milliseconds patience) {
        socket.non_blocking(true);
        const auto end = std::chrono::steady_clock::now() + patience;
        for (;;) {
            std::array<char, 1> byte{};
            boost::system::error_code error;
            socket.read_some(asio::buffer(byte), error);
            if (error != asio::error::would_block)
                return error == asio::error::eof || error == asio::error::connection_reset;
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(5ms);
        }
    }

    /// Whether the server begins to answer within this time.
    static bool answeredWithin(tcp::socket& socket, std::chrono::milliseconds patience) {
        const auto end = std::chrono::steady_clock::now() + patience;
        while (socket.available() == 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(5ms);
        return socket.available() > 0;
    }

    static std::string rest(tcp::socket socket) {
        std::string bytes;
        boost::system::error_code closed;
        asio::read(socket, asio::dynamic_buffer(bytes), closed);
        return bytes;
    }

    /// The header of a request to the cloud database with its keys, all but the length of its body.
    std::string cloudHead(const std::string& path, const std::string& token = "") const {
        return "POST /parse/1" + path + " HTTP/1.1\r\nX-Parse-Application-Id: " + server_.setting("psAppId") +
               "\r\nX-Parse-REST-API-Key: " + server_.setting("psApiKey") +
               "\r\nX-Parse-Session-Token: " + token + "\r\n";
    }

    Json post(const std::string& path, const Json& body, const std::string& token = "") {
        const std::string answer =
            rest(open(cloudHead(path, token) + "Connection: close\r\nContent-Length: " +
                      std::to_string(body.dump().size()) + "\r\n\r\n" + body.dump()));
        return Json::parse(answer.substr(answer.find("\r\n\r\n")));
    }

    /// The new user's row, with their token.
    Json signUp(const std::string& name) {
        return post("/users", {{"username", name}, {"password", "sesame"}});
    }

    std::string longPoll(const std::string& channel = "a") const {
        return "GET /realtime/v2/subscribe/" + server_.setting("subscribeKey") + "/" + channel +
               "/0?tt=1 HTTP/1.1\r\n\r\n";
    }

    std::string publish(const std::string& channel, const std::string& message) const {
        return "GET /realtime/publish/" + server_.setting("publishKey") + "/" +
               server_.setting("subscribeKey") + "/0/" + channel + "/0/" + message + " HTTP/1.0\r\n\r\n";
    }

    /// Once the server has let go of the connections that its peers have closed.
    long settledOpenFiles() const {
        long count = openFiles();
        for (int calm = 0; calm < 20; ++calm) {
            std::this_thread::sleep_for(10ms);
            if (const long now = openFiles(); now != count) {
                count = now;
                calm = 0;
            }
        }
        return count;
    }

    long openFiles() const {
        return std::distance(
            std::filesystem::directory_iterator("/proc/" + std::to_string(server_.pid()) + "/fd"), {});
    }

    const std::string clockRequest_ = "GET /realtime/time/0 HTTP/1.0\r\n\r\n";
    test::ServerProcess server_;
    asio::io_context io_;
};

TEST_F(ServerProgram, WhatItAcknowledgedSurvivesAKillAndNoSecretIsLogged) {
    const Json account = {{"username", "ann"}, {"password", "sesame"}};
    const Json ann = post("/users", account);
    const std::string token = ann["sessionToken"];
    post("/classes/RecentVesk", {{"userObjId", ann["objectId"]}, {"fromObjId", ann["objectId"]}}, token);
    server_.restart();
    const Json rows = post("/functions/getveskesio", Json::object(), token)["result"];
    ASSERT_THAT(rows, SizeIs(1));
    server_.restart();
    const Json filed = {{"filed", {rows[0]["objectId"]}}};
    EXPECT_THAT(post("/functions/getveskesio", filed, token)["result"], Eq(Json::array()));
    EXPECT_EQ(post("/login", account)["objectId"], ann["objectId"]);

    const tcp::socket held = open(longPoll());
    rest(open(clockRequest_));
    EXPECT_EQ(server_.stop(), 0);
    EXPECT_THAT(server_.log(), AllOf(Not(HasSubstr("sesame")), Not(HasSubstr(token))));
}

TEST_F(ServerProgram, AStopAnswersTheRequestsItHasTakenAndThenEnds) {
    const Json ann = signUp("ann");
    const std::string veskmail = Json{
        {"userObjId", ann["objectId"]},
        {"fromObjId", ann["objectId"]},
        {"veskmail",
         std::string(1 << 20, 'm')}}.dump();
    const std::string upload = cloudHead("/classes/RecentVesk", ann["sessionToken"]) +
                               "Content-Length: " + std::to_string(veskmail.size()) + "\r\n\r\n";
    // Taken before the stop, with their bodies under way; and two that wait, for news and for a next request.
    std::vector<tcp::socket> uploads;
    for (int i = 0; i < 16; ++i) uploads.push_back(open(upload + veskmail.substr(0, 1000)));
    tcp::socket poll = open(longPoll());
    tcp::socket idle = open("GET /realtime/time/0 HTTP/1.1\r\n\r\n");
    std::string answer;
    asio::read_until(idle, asio::dynamic_buffer(answer), ']');
    std::this_thread::sleep_for(300ms);

    server_.signal(SIGTERM);
    const auto refused = [this] {
        try {
            open(clockRequest_);
            return false;
        } catch (const boost::system::system_error&) {
            return true;
        }
    };
    for (int i = 0; i < 100 && !refused(); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(refused()) << "a new connection after the stop";
    EXPECT_THAT(rest(std::move(poll)), AllOf(StartsWith("HTTP/1.1 200"), HasSubstr(R"("m":[])")));
    EXPECT_TRUE(closedWithin(idle, 1s));
    for (tcp::socket& socket : uploads) {
        asio::write(socket, asio::buffer(veskmail.substr(1000)));
        EXPECT_THAT(rest(std::move(socket)), StartsWith("HTTP/1.1 201"));
    }
    EXPECT_EQ(server_.endsWithin(5s), 0);

    server_.restart();
    EXPECT_THAT(post("/functions/getveskesio", Json::object(), ann["sessionToken"])["result"], SizeIs(16));
}

TEST_F(ServerProgram, AStopEndsWithinAFewSecondsOfAStalledRequest) {
    const Json ann = signUp("ann");
    tcp::socket stalled =
        open(cloudHead("/classes/RecentVesk", ann["sessionToken"]) + "Content-Length: 100000\r\n\r\n{");
    std::this_thread::sleep_for(300ms);
    server_.signal(SIGTERM);
    EXPECT_EQ(server_.endsWithin(8s), 0);
}

TEST_F(ServerProgram, ARightPasswordShortOfMemoryIsBusyAndCostsTheAccountNothing) {
    const Json account = {{"username", "ann"}, {"password", "sesame"}};
    const Json ann = post("/users", account);
    // Room for the server as it is, but not for the 64 MiB of a hash.
    std::ifstream status("/proc/" + std::to_string(server_.pid()) + "/status");
    std::string line;
    while (std::getline(status, line) && !line.starts_with("VmSize:")) {
    }
    const rlim_t size = std::stoull(line.substr(line.find_first_of("0123456789"))) << 10;
    rlimit unlimited{};
    const rlimit tight{.rlim_cur = size + (32 << 20), .rlim_max = RLIM_INFINITY};
    ASSERT_EQ(prlimit(server_.pid(), RLIMIT_AS, &tight, &unlimited), 0);
    // More than the failures that an account may have.
    for (int i = 0; i < 12; ++i) {
        const Json refusal = post("/login", account);
        EXPECT_EQ(refusal["code"], 100) << refusal;
        EXPECT_EQ(refusal["error"], "The server is busy. Try again later.");
    }
    EXPECT_EQ(signUp("bob")["code"], 100);
    ASSERT_EQ(prlimit(server_.pid(), RLIMIT_AS, &unlimited, nullptr), 0);
    EXPECT_EQ(post("/login", account)["objectId"], ann["objectId"]);
}

TEST_F(ServerProgram, MalformedAndOversizedRequestsAreRefused) {
    const std::string login = cloudHead("/login");
    const std::string chunked = login + "Transfer-Encoding: chunked\r\n\r\n";
    const std::string flood(1 << 20, 'a');
    std::string chunks;
    for (int i = 0; i < 100; ++i) chunks += "400\r\n" + std::string(0x400, 'a') + "\r\n";
    // A body past its bound is the cloud's to refuse, so its refusal bears the cloud's code.
    const std::string tooLarge = R"("code":116)";
    const struct {
        std::string request, status, body;
    } cases[] = {
        {"\x16\x03\x01 hello\r\n\r\n", "400"},
        {login + "Content-Length: -1\r\n\r\n", "400"},
        {login + "Content-Length: 99999999999\r\n\r\n" + flood, "413", tooLarge},
        {login + "Name: " + flood, "431"},
        {chunked + chunks, "413", tooLarge},
        {chunked + "1;" + flood, "400"},
    };
    for (const auto& [request, status, body] : cases) {
        EXPECT_THAT(rest(open(request)), AllOf(StartsWith("HTTP/1.1 " + status), HasSubstr(body)))
            << request.substr(0, 70);
    }
    EXPECT_THAT(rest(open(clockRequest_)), StartsWith("HTTP/1.1 200"));
}

TEST_F(ServerProgram, SlowRequestsAreCutOffButALongPollIsNot) {
    tcp::socket held = open(longPoll() + clockRequest_);
    const std::string upload =
        cloudHead("/classes/RecentVesk", signUp("ann")["sessionToken"]) + "Content-Length: 16000000\r\n\r\n";
    // However long a body says it is, it has to keep coming.
    tcp::socket slow[] = {open(""), open("GET /real"),
                          open("POST /reset HTTP/1.1\r\nContent-Length: 9\r\n\r\nabc"),
                          open(upload + std::string(10'000, ' '))};
    // And as fast as 16 KiB a second on average: at a quarter of that it falls 10 s behind after 13 s.
    tcp::socket trickled = open(upload);
    boost::system::error_code cut;
    for (const auto end = std::chrono::steady_clock::now() + 20s;
         !cut && std::chrono::steady_clock::now() < end;) {
        asio::write(trickled, asio::buffer(std::string(1 << 10, ' ')), cut);
        std::this_thread::sleep_for(250ms);
    }
    EXPECT_TRUE(cut) << "a body that came at 4 KiB a second for 20 s";
    EXPECT_THAT(rest(open(clockRequest_)), StartsWith("HTTP/1.1 200"));
    for (tcp::socket& socket : slow) EXPECT_EQ(rest(std::move(socket)), "");

    rest(open(publish("a", "42")));
    EXPECT_THAT(rest(std::move(held)), ContainsRegex(R"("d":42.*HTTP/1.1 200)"));
}

TEST_F(ServerProgram, StalledAndTricklingUploadsCannotKeepOthersOut) {
    const std::string declared = "Content-Length: 16777216\r\n\r\n";
    const Json ann = signUp("ann");
    // Strangers, with the keys that every phone has and without.
    std::vector<tcp::socket> strangers, held;
    for (int i = 0; i < 4; ++i) {
        strangers.push_back(open("POST /parse/1/classes/RecentVesk HTTP/1.1\r\n" + declared));
        strangers.push_back(open(cloudHead("/classes/RecentVesk") + declared));
    }
    // Four users behind two addresses start two uploads each of the largest row, and send little of them.
    for (const auto& [name, address] :
         {std::pair{"m1", "10.0.0.7"}, {"m2", "10.0.0.7"}, {"m3", "10.0.0.8"}, {"m4", "10.0.0.8"}}) {
        const std::string token = signUp(name)["sessionToken"];
        for (int i = 0; i < 2; ++i) {
            held.push_back(open(cloudHead("/classes/RecentVesk", token) + "X-Forwarded-For: " + address +
                                "\r\n" + declared + std::string(100'000, ' ')));
        }
    }
    // A stranger's are refused from their headers.
    for (tcp::socket& socket : strangers)
        EXPECT_THAT(rest(std::move(socket)), MatchesRegex("HTTP/1.1 40[03].*"));

    // Meanwhile somebody else's veskmail and photo go through.
    const auto whole = [this, &ann](const std::string& path, const std::string& body) {
        return rest(open(cloudHead(path, ann["sessionToken"]) + "Connection: close\r\nContent-Length: " +
                         std::to_string(body.size()) + "\r\n\r\n" + body));
    };
    const std::string veskmail = Json{{"userObjId", ann["objectId"]},
                                      {"fromObjId", ann["objectId"]},
                                      {"veskmail", std::string(7'000'000, 'm')}}
                                     .dump();
    EXPECT_THAT(whole("/classes/RecentVesk", veskmail), StartsWith("HTTP/1.1 201"));
    EXPECT_THAT(whole("/files/pic.jpg", "\xFF\xD8" + std::string(3'000'000, 'p')),
                StartsWith("HTTP/1.1 201"));
    EXPECT_EQ(post("/login", {{"username", "ann"}, {"password", "sesame"}})["objectId"], ann["objectId"]);
    for (tcp::socket& socket : held) EXPECT_EQ(socket.available(), 0u) << "still under way";
}

TEST_F(ServerProgram, UploadsCountAgainstTheirUserAndAddressAsTheyCome) {
    // From addresses that a proxy on the same machine names. Each says it is as large as a row can be.
    const auto upload = [this](const std::string& name, const std::string& address, size_t bytes) {
        const std::string token = signUp(name)["sessionToken"];
        tcp::socket socket = open(cloudHead("/classes/RecentVesk", token) + "X-Forwarded-For: " + address +
                                  "\r\nContent-Length: 16777216\r\n\r\n" + std::string(bytes, ' '));
        // Time to take it in, so that what is refused is the one that comes last.
        std::this_thread::sleep_for(300ms);
        return socket;
    };
    const auto refused = [](tcp::socket& socket) {
        for (int i = 0; i < 100 && socket.available() == 0; ++i) std::this_thread::sleep_for(10ms);
        if (socket.available() == 0) return false;
        const std::string answer = rest(std::move(socket));
        return answer.starts_with("HTTP/1.1 429") && answer.find(R"("code":100)") != std::string::npos;
    };
    // Three users behind one address take nearly all that one address may hold; then a fourth comes.
    std::vector<tcp::socket> first;
    for (const char* name : {"ann", "bob", "carol"}) first.push_back(upload(name, "10.0.0.7", 15'000'000));
    tcp::socket dave = upload("dave", "10.0.0.7", 4'000'000);
    tcp::socket erin = upload("erin", "10.0.0.8", 4'000'000);
    EXPECT_TRUE(refused(dave)) << "the fourth user behind the first address";
    EXPECT_FALSE(refused(erin));
    for (tcp::socket& socket : first) EXPECT_EQ(socket.available(), 0u);

    // And one user's two take nearly all that a user may hold, wherever they come from.
    const std::string token = signUp("mallory")["sessionToken"];
    std::vector<tcp::socket> own;
    for (int i = 0; i < 3; ++i) {
        own.push_back(open(cloudHead("/classes/RecentVesk", token) + "X-Forwarded-For: 10.0.1." +
                           std::to_string(i) + "\r\nContent-Length: 16777216\r\n\r\n" +
                           std::string(i < 2 ? 15'000'000 : 4'000'000, ' ')));
        std::this_thread::sleep_for(300ms);
    }
    EXPECT_TRUE(refused(own[2]));
    EXPECT_FALSE(refused(own[0]) || refused(own[1]));
}

TEST_F(ServerProgram, AnAnswerThatIsNotTakenIsCutOffWhileOthersAreServed) {
    const Json ann = signUp("ann");
    const std::string photo = "\xFF\xD8" + std::string(4'000'000, 'p');
    const std::string stored =
        rest(open(cloudHead("/files/pic.jpg", ann["sessionToken"]) + "Connection: close\r\nContent-Length: " +
                  std::to_string(photo.size()) + "\r\n\r\n" + photo));
    const std::string name = Json::parse(stored.substr(stored.find("\r\n\r\n")))["name"];
    const std::string get = "GET /parse/1/files/" + name + " HTTP/1.1\r\nConnection: close\r\n\r\n";

    // Readers that take nothing, from five addresses, with as little room for what they do not take as they
    // can have; and one that reads slowly but steadily.
    std::vector<tcp::socket> stalled;
    for (int i = 0; i < 20; ++i) stalled.push_back(open(get, "127.0.0." + std::to_string(2 + i % 5), 4096));
    tcp::socket steady = open(get, "127.0.0.7");
    steady.non_blocking(true);
    std::string steadily;

    EXPECT_THAT(rest(open(clockRequest_)), StartsWith("HTTP/1.1 200"));
    EXPECT_EQ(post("/login", {{"username", "ann"}, {"password", "sesame"}})["objectId"], ann["objectId"]);
    EXPECT_THAT(rest(open(get)), EndsWith(photo));
    // Four times the slowest rate that is let through, for longer than an answer that stalls is waited for.
    for (int i = 0; i < 130; ++i) {
        std::array<char, 6554> bytes{};
        boost::system::error_code none;
        steadily.append(bytes.data(), steady.read_some(asio::buffer(bytes), none));
        std::this_thread::sleep_for(100ms);
    }
    steady.non_blocking(false);
    EXPECT_THAT(steadily + rest(std::move(steady)), EndsWith(photo));
    for (tcp::socket& socket : stalled) EXPECT_LT(rest(std::move(socket)).size(), photo.size());
}

TEST_F(ServerProgram, SlowReadersOfLargeFetchesHoldAPieceOfTheRoomEach) {
    const Json sender = signUp("sender");
    const auto write = [&](const Json& receiver) {
        post("/classes/RecentVesk",
             {{"userObjId", receiver["objectId"]},
              {"fromObjId", sender["objectId"]},
              {"tmhandled", "N"},
              {"veskmail", Json::array({std::string(15'000'000, 'm')})}},
             sender["sessionToken"]);
    };
    const auto fetch = [this](const Json& receiver) {
        return cloudHead("/functions/getveskesio", receiver["sessionToken"]) +
               "Connection: close\r\nContent-Length: 2\r\n\r\n{}";
    };
    // Five people with a row of 15 MB each waiting, who fetch from one address and take nothing: together
    // more than one address's room for answers, were their replies held whole.
    std::vector<tcp::socket> stalled;
    for (int i = 0; i < 5; ++i) {
        const Json receiver = signUp("r" + std::to_string(i));
        write(receiver);
        stalled.push_back(open(fetch(receiver), "127.0.0.2", 4096));
        while (stalled.back().available() == 0) std::this_thread::sleep_for(10ms);
    }
    const Json honest = signUp("honest");
    write(honest);
    write(honest);
    const std::string photo = "\xFF\xD8" + std::string(4'000'000, 'p');
    const std::string stored = rest(
        open(cloudHead("/files/pic.jpg", sender["sessionToken"]) +
             "Connection: close\r\nContent-Length: " + std::to_string(photo.size()) + "\r\n\r\n" + photo));
    const std::string name = Json::parse(stored.substr(stored.find("\r\n\r\n")))["name"];

    namespace http = boost::beast::http;
    const auto answerTo = [this](const std::string& request) {
        tcp::socket socket = open(request, "127.0.0.2");
        boost::beast::flat_buffer buffer;
        http::response_parser<http::string_body> answer;
        answer.body_limit(boost::none);
        http::read(socket, buffer, answer);
        return answer.release().body();
    };
    // From the same address, while the others are still held: a photo that waits for room as it goes, and
    // a fetch of its own.
    EXPECT_TRUE(answeredWithin(stalled[0], 0ms));
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(answerTo("GET /parse/1/files/" + name + " HTTP/1.1\r\nConnection: close\r\n\r\n"), photo);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 5s) << "not only once the others are cut off";
    EXPECT_EQ(Json::parse(answerTo(fetch(honest)))["result"].size(), 2u);
}

TEST_F(ServerProgram, AnAbandonedPollIsLetGo) {
    // Each network thread makes its descriptors for waiting with its first connection.
    for (int i = 0; i < 8; ++i) rest(open(clockRequest_));
    const long before = settledOpenFiles();
    for (int i = 0; i < 20; ++i) open(longPoll());
    rest(open(clockRequest_));
    for (int i = 0; i < 1000 && openFiles() > before; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(openFiles(), before);
}

/// By default with room for 4 MiB of answers that are not yet taken: 1.6 MiB to an address, and a floor of 6
/// pieces.
class SmallRoomServer : public ServerProgram {
protected:
    explicit SmallRoomServer(const std::string& mebibytes = "4")
        : ServerProgram({"--demo", "--answer-room", mebibytes}) {}

    /// The name under which this photo of Ann's is stored.
    std::string storedPhoto(const Json& ann, const std::string& photo) {
        const std::string stored = rest(open(
            cloudHead("/files/pic.jpg", ann["sessionToken"]) +
            "Connection: close\r\nContent-Length: " + std::to_string(photo.size()) + "\r\n\r\n" + photo));
        return Json::parse(stored.substr(stored.find("\r\n\r\n")))["name"];
    }

    const std::string tune_ = "GET /demo/tunes/1.mp3 HTTP/1.1\r\nConnection: close\r\n\r\n";

    static std::string statusOf(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }
};

TEST_F(SmallRoomServer, AnswersThatAreNotTakenLeaveEveryoneTheirNextPieceAndHoldNoMoreThanTheRoom) {
    const Json ann = signUp("ann");
    const std::string token = ann["sessionToken"];
    const std::string photo = "\xFF\xD8" + std::string(1'000'000, 'p');
    const std::string name = storedPhoto(ann, photo);
    // Groups that make a reply of about 130 KB, which goes out in pieces.
    Json ids = Json::array();
    const Json members = {
        {{"uid", ann["objectId"]}, {"fbid", ann["objectId"]}, {"name", "Ann"}, {"ltype", "E"}}};
    Json invitees = Json::array();
    for (const char* invitee : {"bob", "cy", "di"}) {
        const Json row = signUp(invitee);
        invitees.push_back({{"uid", row["objectId"]},
                            {"fbid", row["objectId"]},
                            {"name", std::string(254, 'n')},
                            {"ltype", "E"}});
    }
    for (int i = 0; i < 100; ++i) {
        ids.push_back(post("/classes/Zezavezod",
                           {{"gName", std::string(254, 'g')},
                            {"oObjId", ann["objectId"]},
                            {"gUsers", members},
                            {"gReqUsers", invitees},
                            {"gLType", "G"}},
                           token)["objectId"]);
    }
    const std::string groups = Json({{"uGroups", ids}}).dump();
    const std::string getGroups = cloudHead("/functions/getgroups", token) +
                                  "Connection: close\r\nContent-Length: " + std::to_string(groups.size()) +
                                  "\r\n\r\n" + groups;
    const std::string& tune = tune_;

    // Readers from four addresses that take nothing: of whole answers of 360 KB, more than their addresses
    // have room for, which is more than all the room there is; and of the photo, whose pieces take what
    // room is left and what of the floor their addresses may have.
    const long before = settledOpenFiles();
    std::vector<tcp::socket> stalled;
    const std::string get = "GET /parse/1/files/" + name + " HTTP/1.1\r\nConnection: close\r\n\r\n";
    for (int i = 0; i < 36; ++i)
        stalled.push_back(open(i % 9 < 5 ? tune : get, "127.0.0." + std::to_string(2 + i / 9), 4096));
    std::this_thread::sleep_for(300ms);

    // Meanwhile a whole answer that finds no room waits its turn, and is refused as busy; and every piece of
    // a photo and of a large reply comes in its turn while the room is held.
    tcp::socket honestTune = open(tune, "127.0.0.11");
    EXPECT_THAT(rest(open(get, "127.0.0.9")), AllOf(StartsWith("HTTP/1.1 200"), EndsWith(photo)));
    const std::string reply = rest(open(getGroups, "127.0.0.10"));
    EXPECT_THAT(reply, StartsWith("HTTP/1.1 200"));
    EXPECT_THAT(reply, HasSubstr(ids.back().get<std::string>()));
    EXPECT_EQ(statusOf(rest(std::move(honestTune))), "HTTP/1.1 503 Service Unavailable");
    EXPECT_GE(openFiles(), before + 20) << "the readers that hold the room are still there";

    size_t refused = 0;
    for (tcp::socket& socket : stalled) {
        ASSERT_TRUE(answeredWithin(socket, 7s)) << "a whole answer waits a few seconds at the most";
        std::string head(12, '\0');
        asio::read(socket, asio::buffer(head));
        refused += head == "HTTP/1.1 503";
    }
    EXPECT_GE(refused, 8u) << "what the room and the wait leave no place for";
}

TEST_F(SmallRoomServer, AReaderThatStopsOnTheFloorIsCutOffSoonWhileAnotherIsServed) {
    const std::string photo = "\xFF\xD8" + std::string(4'000'000, 'p');
    const std::string get =
        "GET /parse/1/files/" + storedPhoto(signUp("ann"), photo) + " HTTP/1.1\r\nConnection: close\r\n\r\n";
    const long before = settledOpenFiles();
    // Readers that take nothing hold the room: whole answers from three addresses, and pieces of the photo
    // from four more, which take what room is left and a piece of the floor each.
    std::vector<tcp::socket> stalled;
    for (int i = 0; i < 11; ++i) stalled.push_back(open(tune_, "127.0.0." + std::to_string(2 + i / 4), 4096));
    for (int i = 0; i < 8; ++i) stalled.push_back(open(get, "127.0.0." + std::to_string(5 + i / 2), 4096));
    std::this_thread::sleep_for(300ms);

    // One that takes a megabyte as fast as it comes, and then nothing: what it took would give it more than a
    // minute, but the piece it holds is of the floor, which it has for 8 s. Meanwhile another reads the photo
    // whole; and once the others have let go, only the one that stopped is left open.
    tcp::socket stopped = open(get, "127.0.0.9", 4096);
    std::string taken(1 << 20, '\0');
    asio::read(stopped, asio::buffer(taken));
    const auto stoppedAt = std::chrono::steady_clock::now();
    EXPECT_THAT(rest(open(get, "127.0.0.10")), EndsWith(photo));
    stalled.clear();
    while (openFiles() > before && std::chrono::steady_clock::now() - stoppedAt < 25s)
        std::this_thread::sleep_for(50ms);
    EXPECT_EQ(openFiles(), before) << "the reader that stopped is still there";
    EXPECT_LT(taken.size() + rest(std::move(stopped)).size(), photo.size());
}

/// With 1 MiB for answers not yet taken, 410 KiB to an address, and a floor of one piece.
class TinyRoomServer : public SmallRoomServer {
protected:
    TinyRoomServer() : SmallRoomServer("1") {}
};

TEST_F(TinyRoomServer, APieceWhoseTurnDoesNotComeGoesSmallWhileTheRoomAndTheFloorAreHeld) {
    const std::string photo = "\xFF\xD8" + std::string(1'000'000, 'p');
    const std::string get =
        "GET /parse/1/files/" + storedPhoto(signUp("ann"), photo) + " HTTP/1.1\r\nConnection: close\r\n\r\n";
    const long before = settledOpenFiles();
    // Readers from six addresses that take nothing hold all the room, and the floor's one piece.
    std::vector<tcp::socket> stalled;
    for (int i = 0; i < 30; ++i)
        stalled.push_back(open(i % 5 == 0 ? tune_ : get, "127.0.0." + std::to_string(2 + i / 5), 4096));
    std::this_thread::sleep_for(300ms);

    tcp::socket honest = open(get, "127.0.0.9");
    honest.non_blocking(true);
    std::string taken;
    const auto patience = std::chrono::steady_clock::now() + 6s;
    while (taken.find("\r\n\r\n") == std::string::npos ||
           taken.size() - taken.find("\r\n\r\n") < (32 << 10) + 4) {
        ASSERT_TRUE(std::chrono::steady_clock::now() < patience) << "only " << taken.size() << " bytes came";
        std::array<char, 4096> bytes{};
        boost::system::error_code none;
        taken.append(bytes.data(), honest.read_some(asio::buffer(bytes), none));
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_GE(openFiles(), before + 25) << "the readers that hold the room are still there";
    stalled.clear();
    honest.non_blocking(false);
    EXPECT_THAT(taken + rest(std::move(honest)), EndsWith(photo));
}

class CrowdedServer : public ServerProgram {
protected:
    CrowdedServer() : ServerProgram({"--connections-per-address", "3"}) {}
};

TEST_F(CrowdedServer, OneAddressCannotTakeEveryConnection) {
    std::vector<tcp::socket> idle;
    for (int i = 0; i < 3; ++i) idle.push_back(open(""));
    // Closed at once, where a connection that is let in would wait for its request.
    EXPECT_EQ(rest(open(clockRequest_)), "");
    EXPECT_THAT(rest(open(clockRequest_, "127.0.0.2")), StartsWith("HTTP/1.1 200"));

    idle.pop_back();
    std::string answer;
    for (int i = 0; i < 100 && answer.empty(); ++i) {
        std::this_thread::sleep_for(10ms);
        answer = rest(open(clockRequest_));
    }
    EXPECT_THAT(answer, StartsWith("HTTP/1.1 200"));
}

/// With room for about 80 connections beside the server's own descriptors.
class FullServer : public ServerProgram {
protected:
    FullServer() : ServerProgram({}, 124) {}
};

TEST_F(FullServer, TheLongestIdleConnectionsMakeRoomForNewOnes) {
    tcp::socket held = open(longPoll() + clockRequest_);
    // Kept alive after an answer, one after another, so that the first has waited longest.
    std::vector<tcp::socket> idle;
    for (int i = 0; i < 100; ++i) {
        idle.push_back(
            open("GET /realtime/time/0 HTTP/1.1\r\n\r\n", "127.0.0." + std::to_string(2 + i % 50)));
        std::string answer;
        boost::system::error_code closed;
        asio::read_until(idle.back(), asio::dynamic_buffer(answer), ']', closed);
    }
    EXPECT_THAT(rest(open(clockRequest_)), StartsWith("HTTP/1.1 200"));
    EXPECT_TRUE(closedWithin(idle.front(), 2s));
    EXPECT_FALSE(closedWithin(idle.back(), 0ms));

    // A connection that waits for its answer is not idle.
    rest(open(publish("a", "42")));
    EXPECT_THAT(rest(std::move(held)), ContainsRegex(R"("d":42.*HTTP/1.1 200)"));
}

TEST_F(FullServer, ConnectionsThatAreClosingKeepNobodyOut) {
    // Each is refused, and then waits a moment for its peer to let go, which it never does.
    std::vector<tcp::socket> refused;
    for (int i = 0; i < 120; ++i) refused.push_back(open("nonsense\r\n\r\n", "127.0.0.2"));
    for (tcp::socket& socket : refused) {
        std::string answer;
        boost::system::error_code closed;
        asio::read_until(socket, asio::dynamic_buffer(answer), "\r\n\r\n", closed);
    }
    for (int i = 0; i < 5; ++i) EXPECT_THAT(rest(open(clockRequest_)), StartsWith("HTTP/1.1 200")) << i;
}

TEST_F(FullServer, HeadersThatTrickleInKeepNobodyOut) {
    // Never idle, as each has sent the first byte of a header.
    std::vector<tcp::socket> trickling;
    for (int i = 0; i < 120; ++i) trickling.push_back(open("G", i % 3 ? "127.0.0.2" : "127.0.0.3"));
    std::this_thread::sleep_for(100ms);
    for (int i = 0; i < 5; ++i) EXPECT_THAT(rest(open(clockRequest_)), StartsWith("HTTP/1.1 200")) << i;
    int closed = 0;
    for (tcp::socket& socket : trickling) closed += closedWithin(socket, 0ms);
    EXPECT_GT(closed, 0);
}

TEST_F(FullServer, PollsHeldFromManyAddressesCannotKeepOutALogin) {
    tcp::socket vesk = open(longPoll("vesk"));
    std::vector<tcp::socket> held;
    for (int i = 0; i < 300; ++i) held.push_back(open(longPoll(), "127.0.0." + std::to_string(2 + i % 3)));
    // Polls past what the server has room for give way, answered with nothing new, or are closed at once in a
    // burst that outruns their requests. Those that the kernel still holds for the server to accept settle
    // only as room is made, so the login waits until no more settle rather than for a count.
    const auto settled = [&held] {
        return std::ranges::count_if(held, [](tcp::socket& socket) {
            socket.non_blocking(true);
            std::array<char, 1> byte{};
            boost::system::error_code error;
            socket.receive(asio::buffer(byte), tcp::socket::message_peek, error);
            return error != asio::error::would_block;
        });
    };
    auto count = settled();
    for (int quiet = 0, i = 0; quiet < 20 && i < 500; ++i) {
        std::this_thread::sleep_for(10ms);
        const auto now = settled();
        quiet = now == count ? quiet + 1 : 0;
        count = now;
    }
    EXPECT_GT(count, 0);

    const Json ann = signUp("ann");
    EXPECT_TRUE(ann.contains("sessionToken"));
    EXPECT_EQ(post("/login", {{"username", "ann"}, {"password", "sesame"}})["objectId"], ann["objectId"]);
    int early = 0;
    for (tcp::socket& socket : held) {
        if (socket.available() == 0) continue;
        ++early;
        EXPECT_THAT(rest(std::move(socket)), AllOf(StartsWith("HTTP/1.1 200"), HasSubstr("Connection: close"),
                                                   HasSubstr(R"("m":[])")));
    }
    EXPECT_GT(early, 0);
    EXPECT_EQ(vesk.available(), 0) << "the address that held the least gave way last";
    rest(open(publish("vesk", "42")));
    std::string news;
    boost::system::error_code closed;
    asio::read_until(vesk, asio::dynamic_buffer(news), R"("d":42)", closed);
    EXPECT_FALSE(closed);
}

/// With a low limit on open files.
class FewFilesServer : public ServerProgram {
protected:
    FewFilesServer() : ServerProgram({}, 48) {}

    /// As if the server had opened more meanwhile: only `spare` more than it has open now.
    void leaveFreeDescriptors(long spare) const {
        const rlimit limit{.rlim_cur = static_cast<rlim_t>(settledOpenFiles() + spare), .rlim_max = 48};
        ASSERT_EQ(prlimit(server_.pid(), RLIMIT_NOFILE, &limit, nullptr), 0);
    }
};

TEST_F(FewFilesServer, TheConnectionsHaveWhatTheServerItselfLeaves) {
    std::vector<tcp::socket> idle;
    for (int i = 0; i < 40; ++i) idle.push_back(open("", "127.0.0." + std::to_string(2 + i % 8)));
    // Until the burst has been let in or turned away.
    settledOpenFiles();
    tcp::socket clock = open(clockRequest_);
    EXPECT_TRUE(answeredWithin(clock, 2s)) << "the idle connections make room";
}

TEST_F(FewFilesServer, AcceptingGoesOnAfterItFailed) {
    // Each network thread in turn takes a connection, and the server looks for the next at once.
    rest(open(clockRequest_));
    leaveFreeDescriptors(1);
    tcp::socket second = open(clockRequest_);
    EXPECT_TRUE(answeredWithin(second, 2s));
    leaveFreeDescriptors(0);
    tcp::socket waiting = open(clockRequest_);
    EXPECT_FALSE(answeredWithin(waiting, 600ms)) << "with no descriptor free";
    leaveFreeDescriptors(20);
    EXPECT_TRUE(answeredWithin(waiting, 2s));
    tcp::socket later = open(clockRequest_);
    EXPECT_TRUE(answeredWithin(later, 2s));
}

/// With its data on a small disk of its own, which a test can fill.
class SmallDiskServer : public ServerProgram {
protected:
    void SetUp() override {
        std::filesystem::create_directories(server_.dataDir());
        if (mount("quimbly", server_.dataDir().c_str(), "tmpfs", 0, "size=8m") != 0)
            GTEST_SKIP() << "cannot mount a small disk: " << std::strerror(errno);
        mounted_ = true;
        server_.restart();
    }
    void TearDown() override {
        server_.kill();
        if (mounted_) umount2(server_.dataDir().c_str(), MNT_DETACH);
    }

    /// Takes all the room that is left.
    void fill() const {
        std::ofstream filler(filler_, std::ios::binary);
        const std::string block(64 << 10, 'f');
        while (filler.write(block.data(), block.size())) {
        }
    }
    void makeRoom() const { std::filesystem::remove(filler_); }

    bool mounted_ = false;
    const std::filesystem::path filler_ = server_.dataDir() / "filler";
};

TEST_F(SmallDiskServer, AFullDiskRefusesWritesAndServesWhatIsStored) {
    const Json ann =
        post("/users", {{"username", "ann"}, {"password", "sesame"}, {"email", "ann@example.org"}});
    const std::string token = ann["sessionToken"];
    const Json row = {{"userObjId", ann["objectId"]}, {"fromObjId", ann["objectId"]}};
    const std::string photo = "\xFF\xD8" + std::string(100'000, 'p');
    const auto upload = [&] {
        return rest(open(cloudHead("/files/pic.jpg", token) + "Connection: close\r\nContent-Length: " +
                         std::to_string(photo.size()) + "\r\n\r\n" + photo));
    };
    const std::string stored = upload();
    const std::string name = Json::parse(stored.substr(stored.find("\r\n\r\n")))["name"];
    const std::string get = "GET /parse/1/files/" + name + " HTTP/1.1\r\nConnection: close\r\n\r\n";

    fill();
    const Json diskFull = {{"code", 507}, {"error", "The server's disk is full. Try again later."}};
    EXPECT_EQ(post("/classes/RecentVesk", row, token), diskFull);
    EXPECT_EQ(post("/login", {{"username", "ann"}, {"password", "sesame"}}), diskFull);
    EXPECT_EQ(post("/requestPasswordReset", {{"email", "ann@example.org"}}), diskFull);
    EXPECT_THAT(upload(), AllOf(StartsWith("HTTP/1.1 507"), HasSubstr(R"("code":507)")));
    EXPECT_THAT(rest(open(get)), EndsWith(photo));
    EXPECT_TRUE(std::filesystem::is_empty(server_.dataDir() / "outbox")) << "a mail half written";

    makeRoom();
    EXPECT_TRUE(post("/classes/RecentVesk", row, token).contains("objectId"));
    EXPECT_THAT(post("/functions/getveskesio", Json::object(), token)["result"], SizeIs(1));
}

TEST(ServerStart, ABadOptionIsExplained) {
    EXPECT_THAT(
        [] {
            test::ServerProcess server(std::vector<std::string>{"--public-url", "ftp://example.org"});
        },
        ThrowsMessage<std::runtime_error>(HasSubstr("is not an http or https address")));
    EXPECT_THAT([] { test::ServerProcess server({}, 32); },
                ThrowsMessage<std::runtime_error>(HasSubstr("the open-file limit of 32")));
}

}  // namespace
}  // namespace quimbly::server
