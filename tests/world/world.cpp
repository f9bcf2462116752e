/*
 * Joins phones to one server inside the process and brings them to the home screen through the
 * app's own sign-in. Adding a phone connects, launches and waits for it; the two kinds of user
 * then sign in differently but share the last steps. Nothing happens between phones and server
 * unless the loop runs, so waiting means stepping it.
 */
#include "world/world.h"

#include <spdlog/spdlog.h>

#include "engine/util/json.h"
#include "engine/util/strings.h"

namespace quimbly::sim {

// The inverted seed gives the phones' random numbers another start than the server's.
World::World(uint64_t seed) : server(loop, seed), random_(~seed) {
    spdlog::set_level(std::getenv("QUIMBLY_LOG") ? spdlog::level::debug : spdlog::level::off);
}

Phone& World::addPhone(const PhoneOptions& options) {
    // Phones draw their seeds in turn, so the order of adding them matters for a repeatable run.
    // The list keeps earlier references valid as it grows.
    Phone& phone =
        phones_.emplace_back(loop, server.settings(), random_.between<uint64_t>(1, UINT64_MAX), options);
    // Set before the launch, as a link without a server fails every request.
    phone.link.server = [this](const HttpRequest& request, HttpHandler reply) {
        return server.handle(request, std::move(reply));
    };
    phone.launch();
    phone.waitFor(scene::vesklogreg);
    return phone;
}

Phone& World::socialUser(std::string_view name, const PhoneOptions& options) {
    Phone& phone = addPhone(options);
    phone.app().signIn.doFacebookLogin();
    runUntil([&] { return phone.hasAlert(); });
    phone.answer(name);
    settleAtHome(phone);
    return phone;
}

Phone& World::emailUser(const std::string& first, const std::string& last, const PhoneOptions& options) {
    Phone& phone = addPhone(options);
    Context& app = phone.app();
    const std::string username = lowerCase(first), full = first + " " + last;
    // The reply is not looked at: if signing up fails, the log-in fails too and settleAtHome
    // throws.
    app.cloud.signUp({{"username", username},
                      {"password", kPassword},
                      {"email", username + "@example.org"},
                      {"uFirstName", first},
                      {"uLastName", last},
                      {"uFullName", full},
                      {"uSearchName", lowerCase(full)},
                      {"uLType", "E"}},
                     [&app, username](const CloudReply&) {
                         app.signIn.logIn(username, kPassword, SignIn::Origin::Registration, [](bool) {});
                     });
    settleAtHome(phone);
    return phone;
}

// The condition is tested before the limit, so coming true at the last instant still counts. It is
// called about 10,000 times in a full default wait and must bear repeating.
bool World::runUntil(const std::function<bool()>& condition, Uptime limit) {
    for (const Uptime end = loop.now() + limit; !condition(); run(1ms)) {
        if (loop.now() >= end) return false;
    }
    return true;
}

void World::settleAtHome(Phone& phone) {
    if (!runUntil([&] { return phone.state().me.logged_in; })) throw std::logic_error("the sign-in failed");
    phone.app().gotoScene(scene::veskopen, Effect::Fade, 100ms);
    phone.waitFor(scene::veskopen);
    run(500ms);
}

}  // namespace quimbly::sim
