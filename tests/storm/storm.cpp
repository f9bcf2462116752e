/*
 * Lets several people use their phones at random over bad connections, then checks that everything
 * still works once the connections are good. The constructor makes the accounts, phones and
 * actors; `rage` interleaves turns, weather and file checks; `expectRecovery` heals the links,
 * brings everybody home and tries real calls. Choices derive from the seed. The actors hold
 * references to the cast and the witness, which must stay in place as long as they do. A test
 * failure ends the loops early, so the state at that moment is what gets reported.
 */
#include "storm/storm.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include "storm/stored_files.h"

namespace quimbly::sim {
namespace {

constexpr const char* kLanguages[] = {"en", "nl", "es"};
constexpr Size kScreens[] = {{640, 1136}, {640, 960}, {768, 1024}};
constexpr const char* kSlowServices[] = {"/time/", "/functions/", "/files/", "/classes/", "/push/",
                                         "/users", "/login",      "/graph/", "/music/",   "/demo/"};

// Resets everything that `changeWeather` can set. A new kind of trouble there needs its reset
// here, or it would last into the recovery.
void heal(Link& link) {
    link.setUp(true);
    link.latency = 10ms;
    link.jitter = 10ms;
    link.loss = 0;
    link.holdUp = nullptr;
}

std::string describe(Phone& phone) {
    return fmt::format("{} shows {}{}", phone.scene(), fmt::join(phone.texts(), " | "),
                       phone.hasAlert() ? " under the alert " + phone.alert().message : "");
}

}  // namespace

Storm::Storm(uint64_t seed, Reach& reach) : world_(seed), random_(seed * 31), witness_(cast_, reach) {
    for (size_t number = 0; number < kPhones; ++number) {
        std::array roles{&cast_[2 * number], &cast_[2 * number + 1]};
        // Alternates which kind of account a phone starts with: for seed 7, phones 0 and 2 start
        // with the user-name account and phone 1 with the social one.
        if ((seed + number) % 2) std::swap(roles[0], roles[1]);
        // The spare account is made first, on a phone that quits at once, so that its id is known
        // before anybody addresses it or changes to it.
        signUp(*roles[1], {}).quit();
        // Language and screen vary independently: seed 7 gives phone 0 index 1 ("nl") and index 2
        // (768 by 1024). Nine consecutive seeds take each phone through all nine pairs.
        Phone& phone = signUp(*roles[0], {.language = kLanguages[(seed + number) % 3],
                                          .screenPixels = kScreens[(seed / 3 + number) % 3],
                                          .helpTips = random_.fraction() < 0.25});
        witness_.watch(phone, *roles[0]);
        actors_.emplace_back(phone, cast_, std::array<const Role*, 2>{roles[0], roles[1]}, witness_,
                             random_.between<uint64_t>(0, UINT64_MAX));
    }
    // Most of them know each other already.
    for (Actor& actor : actors_) {
        // Runs after all phones are signed in, as it needs the other person's state. Each
        // direction is drawn separately, so one may know another without being known.
        for (Actor& other : actors_) {
            if (&other != &actor && random_.fraction() < 0.8)
                actor.phone.app().contacts.confirm(other.phone.state().me.person());
        }
    }
}

// Stores the new id in the cast, from where errands, witness checks and calls to absent people
// take it.
Phone& Storm::signUp(Role& role, const PhoneOptions& options) {
    Phone& phone = role.isSocial() ? world_.socialUser(role.name(), options)
                                   : world_.emailUser(role.first, role.last, options);
    role.objectId = phone.state().me.user_id;
    spdlog::info("{} is {}", role.first, role.objectId);
    return phone;
}

// Counting turns from 1 puts the first file check after 500 turns; the last one follows the loop,
// however it ended.
void Storm::rage(Uptime duration) {
    const Uptime end = world_.loop.now() + duration;
    for (int turn = 1; world_.loop.now() < end && !testing::Test::HasFailure(); ++turn) {
        Actor& actor = actors_[random_.between<size_t>(0, kPhones - 1)];
        if (random_.fraction() < 0.03) changeWeather(actor.phone.link);
        actor.takeTurn();
        world_.run(Millis(random_.between(0, 40)));
        if (turn % 500 == 0) expectSoundFiles();
    }
    expectSoundFiles();
}

// Healing first means that at most one kind of trouble is in force per link. `severity_` is the
// chance of trouble, so at 0 the weather is always fine.
void Storm::changeWeather(Link& link) {
    heal(link);
    if (random_.fraction() >= severity_) return;
    switch (random_.between(1, 4)) {
        case 1: return link.setUp(false);
        case 2: link.loss = 0.5 * random_.fraction(); return;
        case 3: link.jitter = Millis(random_.between(50, 1500)); return;
        default:
            // Service and delay are drawn once and kept in the function, so the same service stays
            // slow until the weather changes. Requests to other services are not held up.
            link.holdUp = [service = random_.oneOf(kSlowServices),
                           delay = Millis(random_.between(500, 12'000))](const HttpRequest& request) {
                return request.url.find(service) != std::string::npos ? delay : 0ms;
            };
    }
}

void Storm::expectSoundFiles() {
    // The qualifier is needed: inside the class the plain name finds this member function, which
    // takes no arguments.
    for (Actor& actor : actors_) sim::expectSoundFiles(actor.phone, witness_);
}

// The order counts: links are healed before anybody is sent home, and the 13 s that follow exceed
// the longest hold-up of 12 s that `changeWeather` can draw.
void Storm::expectRecovery() {
    spdlog::info("The storm is over");
    for (Actor& actor : actors_) heal(actor.phone.link);
    if (!bringHome()) return;
    // What was held up arrives, and may bring up an alert or two.
    world_.run(13s);
    for (Actor& actor : actors_) {
        // A long poll may date from the storm, and would still be answered late.
        actor.phone.link.setUp(false);
        actor.phone.link.setUp(true);
        // Push tags that could not be registered wait for the next sign-in.
        if (actor.phone.state().me.do_install_update) actor.phone.restart();
    }
    world_.run(6s);  // The longest that a phone waits before it listens for pushes again.
    // The calls go round in a ring, 0 to 1, 1 to 2 and 2 to 0, so each phone both calls and is
    // called. Bringing everybody home in between ends the previous call.
    for (size_t number = 0; number < kPhones && bringHome(); ++number) {
        expectToVesk(actors_[number], actors_[(number + 1) % kPhones]);
    }
    if (bringHome()) expectNoCallsForTheAbsent();
    expectSoundFiles();
}

// Being home once is not enough, as a late alert can still disturb it: three rounds in a row must
// find everybody home, 200 ms apart. After two calm rounds, one person away sets the count back to
// 0. The deadline matters only to somebody who is not home, and everybody gets a move in each
// round until it has passed.
bool Storm::bringHome() {
    if (testing::Test::HasFailure()) return false;
    const Uptime deadline = world_.loop.now() + 90s;
    for (int calmRounds = 0; calmRounds < 3; world_.run(200ms)) {
        ++calmRounds;
        for (Actor& actor : actors_) {
            if (actor.headHome()) continue;
            calmRounds = 0;
            if (world_.loop.now() < deadline) continue;
            ADD_FAILURE() << actor.role().first << " finds no way home: " << describe(actor.phone);
            return false;
        }
    }
    return true;
}

void Storm::expectToVesk(Actor& caller, Actor& callee) {
    Phone &from = caller.phone, &to = callee.phone;
    ASSERT_TRUE(from.state().me.logged_in) << caller.role().first << " is at home without being signed in";
    if (from.state().me.user_id == to.state().me.user_id) return;
    spdlog::info("{} calls {}", caller.role().first, callee.role().first);

    caller.tap("images/contacts.png");
    ASSERT_TRUE(world_.runUntil([&] { return from.sees("images/searchbar.png"); })) << describe(from);
    // Asks for the call directly instead of tapping a row, because the callee need not be among
    // the caller's contacts.
    from.app().handoffs.requestLive(to.state().me.person());
    ASSERT_TRUE(world_.runUntil([&] { return to.hasAlert(); }, 6s)) << callee.role().first << " is not rung";
    ASSERT_TRUE(callee.answer(to.tr(text::tBVesk))) << describe(to);

    world_.run(2s);
    for (Phone* phone : {&from, &to}) {
        ASSERT_FALSE(phone->hasAlert()) << describe(*phone);
        // A help tip would otherwise receive the stroke that is meant for the drawing.
        if (phone->app().help.helpOnScreen()) phone->tap(phone->app().dim.screen().centre());
    }
    from.chooseColour(1);
    from.drag({40, 100}, {200, 150});
    world_.run(200ms);
    // One stroke on the caller's phone must arrive as exactly one line: none means that the
    // connection failed, two that something was delivered twice or left over.
    EXPECT_EQ(to.lines().size(), 1U) << describe(from) << "\n" << describe(to);
}

// Six accounts share three phones, so some are signed in nowhere. A live push to such an account
// must not ring on a phone that was signed in to it earlier. Everybody has to be home beforehand,
// since any alert counts as a failure here.
void Storm::expectNoCallsForTheAbsent() {
    for (const Role& role : cast_) {
        const auto signedIn = [&](Actor& actor) { return actor.phone.state().me.user_id == role.objectId; };
        if (std::ranges::any_of(actors_, signedIn)) continue;
        actors_.front().phone.app().pushSender.sendPN(
            {.type = PushType::Live, .to = {role.objectId, role.socialId, role.first}});
    }
    world_.run(1s);
    for (Actor& actor : actors_) {
        EXPECT_FALSE(actor.phone.hasAlert()) << actor.role().first << "'s " << describe(actor.phone);
    }
}

}  // namespace quimbly::sim
