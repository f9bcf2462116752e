// The real phone fetches what it missed over a link that passes so many bytes a second, from the real
// server: two strangers have left it a veskmail of 16 MiB each, and a friend one of 2 KB. Prints the time
// from the pull that fetches until the friend's veskmail is filed, until all three are, and how many entries
// the home list holds once a later fetch has named them.
//
// Usage: fetch_over_slow_link [BYTES_PER_SECOND...]

#include <thread>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include "engine/util/json.h"
#include "slow_link/delay_proxy.h"
#include "support/figures.h"
#include "support/phone_process.h"
#include "support/profile_files.h"

using namespace quimbly;
using namespace quimbly::test;

namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using Clock = std::chrono::steady_clock;

constexpr size_t kLarge = (16 << 20) - 2000, kSmall = 2000;

/// A call to the cloud database, straight to the server.
Json post(const ServerProcess& server, const std::string& path, const Json& body,
          const std::string& token = "") {
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::address_v4::loopback(), server.port()});
    http::request<http::string_body> request{http::verb::post, "/parse/1" + path, 11};
    request.set("Host", "127.0.0.1");
    request.set("X-Parse-Application-Id", server.setting("psAppId"));
    request.set("X-Parse-REST-API-Key", server.setting("psApiKey"));
    if (!token.empty()) request.set("X-Parse-Session-Token", token);
    request.body() = body.dump();
    request.prepare_payload();
    http::write(socket, request);
    boost::beast::flat_buffer buffer;
    http::response_parser<http::string_body> response;
    response.body_limit(128 << 20);
    http::read(socket, buffer, response);
    return Json::parse(response.get().body());
}

struct Sender {
    std::string id, token;
};

Sender signUp(const ServerProcess& server, const std::string& name) {
    const Json made = post(server, "/users",
                           {{"username", name},
                            {"password", "sesame sesame"},
                            {"email", name + "@example.org"},
                            {"uFirstName", name},
                            {"uFullName", name + " Example"}});
    return {made.at("objectId"), made.at("sessionToken")};
}

void leave(const ServerProcess& server, const Sender& from, const std::string& to, size_t bytes) {
    const Json step = {
        {"mid", "1"}, {"mx", "10"}, {"my", "10"}, {"maction", std::string(bytes, 'M')}, {"mtime", 0}};
    const Json row = {{"userObjId", to},
                      {"fromObjId", from.id},
                      {"message", "mail"},
                      {"tmhandled", "N"},
                      {"veskmail", Json::array({step})}};
    if (!post(server, "/classes/RecentVesk", row, from.token).contains("objectId"))
        throw std::runtime_error("the row was refused");
}

/// Whether the home list holds a veskmail of the sender's whose file is there.
bool filed(const std::filesystem::path& documents, const std::string& sender) {
    const Json list = parseJson(contentsOf(documents / "myVeskes15d.json"));
    for (const Json& entry : elements(list)) {
        if (textOr(member(entry, "userid")) != sender) continue;
        if (std::filesystem::exists(documents / textOr(member(entry, "tmname")))) return true;
    }
    return false;
}

void await(const std::string& what, const std::function<bool()>& condition, Millis limit) {
    if (!eventually(condition, limit)) throw std::runtime_error(what + " did not come about");
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void measure(size_t bytesPerSecond) {
    const ServerProcess server;
    const DelayProxy proxy(server, 0ms, 0ms, bytesPerSecond);
    VirtualDesktop desktop({PhoneProcess::kPixels.width, PhoneProcess::kPixels.height});
    PhoneProcess ada(desktop, proxy.settingsFor(server), 0);
    ada.signIn(1);
    const std::filesystem::path documents = ada.profile() / "documents";
    const std::string me = bench::signedInUser(documents);
    const Sender one = signUp(server, "stranger1"), two = signUp(server, "stranger2");
    const Sender friendly = signUp(server, "friend");
    leave(server, one, me, kLarge);
    leave(server, two, me, kLarge);
    leave(server, friendly, me, kSmall);
    std::this_thread::sleep_for(1s);

    const Clock::time_point pulled = Clock::now();
    ada.drag({160, 120}, {160, 330});
    const Millis longest = std::chrono::seconds(4 * 2 * kLarge / bytesPerSecond + 60);
    await(
        "the friend's veskmail", [&] { return filed(documents, friendly.id); }, longest);
    const double friendFiled = secondsSince(pulled);
    await(
        "the strangers' veskmails", [&] { return filed(documents, one.id) && filed(documents, two.id); },
        longest);
    const double allFiled = secondsSince(pulled);

    // A later fetch names them as filed, and the server forgets them, so the phone has none left to name. A
    // pull while the last fetch is still being filed starts none, so pulls are made until that comes about.
    const std::filesystem::path named = documents / (me + "filedRows.json");
    const auto noneToName = [&] { return elements(parseJson(contentsOf(named))).empty(); };
    for (int pull = 0; pull < 6 && !noneToName(); ++pull) {
        ada.drag({160, 120}, {160, 330});
        eventually(noneToName, 5s);
    }
    await("a fetch that names them", noneToName, 1s);
    const size_t listed = elements(parseJson(contentsOf(documents / "myVeskes15d.json"))).size();
    const std::string rate = fmt::format("{}kbps", bytesPerSecond / 1000);
    bench::report("slow_fetch_" + rate + "_friend_filed_s", friendFiled);
    bench::report("slow_fetch_" + rate + "_all_filed_s", allFiled);
    bench::report("slow_fetch_" + rate + "_home_entries", static_cast<double>(listed));
    ada.close();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<size_t> rates;
    for (int argument = 1; argument < argc; ++argument) rates.push_back(std::stoul(argv[argument]));
    if (rates.empty()) rates = {1'000'000, 100'000};
    for (const size_t rate : rates) measure(rate);
}
