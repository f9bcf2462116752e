#include "core/fbhandling/incoming.h"

#include <spdlog/spdlog.h>

#include "core/context.h"
#include "engine/util/json.h"
#include "engine/util/strings.h"

namespace quimbly {
namespace {

/// The callers who were declined lately and are kept in mind, so that a crowd of made-up ones costs little.
constexpr size_t kMostDeclined = 50;
/// A declined caller's pushes that come closer together than this are the same call's: their caller is asked
/// whether to go on only after 13 s.
constexpr UnixTime kQuietSpell = 10;

/// Anonymous callers all go by the same ids; what tells them apart is the channel in their user name.
bool sameCaller(const Person& a, const Person& b) {
    if (a.isAnonymous() || b.isAnonymous()) {
        return a.isAnonymous() && b.isAnonymous() && a.username == b.username;
    }
    return a.is(b);
}

}  // namespace

void Incoming::registerForPush() {
    const std::string& token = app_.device.info.pushToken;
    if (token.empty()) return spdlog::warn("no token returned");
    app_.state.device_token = token;
    app_.inbox.open(token, [this](const Notification& notification) { handleNotification(notification); });
}

void Incoming::handleNotification(const Notification& notification) {
    if (notification.badge != 0) app_.device.system.setBadge(notification.badge.value_or(1) - 1);
    const auto key = [&custom = notification.custom](const char* name, const char* fallback) {
        return custom.contains(name) ? custom.at(name) : fallback;
    };
    const std::string type = key("ttype", "T");
    const auto playSound = [this, &notification] {
        if (notification.sound == "ta.mp3" || notification.sound == "tm.mp3") {
            app_.device.audio.play("sounds/" + notification.sound);
        }
    };
    // A call is heard only when it rings.
    if (type != "T" && type != "S") playSound();

    Person caller{key("fi", kNoId),    key("fb", kNoId),
                  key("first", kNone), key("full", kNone),
                  key("fu", kNone),    fromCode<LoginType>(key("ft", "F")).value_or(LoginType::Social)};

    const State& state = app_.state;
    const Person& partner = state.handoff.partner;
    const bool fromPartner =
        state.handoff.veskactive && (caller.is(partner) || sameId(caller.fbid, partner.id));
    if ((type != "T" && type != "S") || !isId(caller.tag())) return;
    if (state.incoming.activeveskalert || !state.me.logged_in || fromPartner) return;

    // An anonymous caller's user name is the number of the channel to meet on.
    if (caller.ltype == LoginType::Social && !caller.isAnonymous()) caller.username = kNone;
    if (caller.ltype == LoginType::Email && caller.username == kNone)
        caller.username = lowerCase(caller.full);
    // However often a declined caller's push comes, they ring again only once it has stopped for a while.
    const UnixTime now = app_.device.clock.secondsSince1970();
    if (const auto declined = declinedEntry(caller);
        declined != declined_.end() && now - declined->at < kQuietSpell) {
        declined->at = now;
        return;
    }

    clearBadge();
    playSound();
    const std::string who = type == "S" ? app_.tr(text::tLAnonymous) : caller.first;
    // The push says whom it is for, but the callee is whoever is signed in here.
    ring(
        caller, app_.tr(text::tMVesk, app_.state.me.fb_first_name, who),
        [this] { app_.state.incoming.incomingveskready = true; },
        // Unless it was fetched while the call rang, the row of this call waits on the server, and is filed
        // as missed when it is fetched.
        [this, caller] {
            if (const auto earlier = declinedEntry(caller); earlier != declined_.end())
                declined_.erase(earlier);
            if (declined_.size() == kMostDeclined) declined_.erase(declined_.begin());
            declined_.push_back({caller, app_.device.clock.secondsSince1970()});
        });
}

void Incoming::ringFetched(const RecentEntry& request, Callback answered) {
    const Person caller = request.person();
    ring(
        caller,
        caller.isAnonymous() ? app_.tr(text::tMAnonymousVesk)
                             : app_.tr(text::tMVesk, app_.state.me.fb_first_name, caller.first),
        [this] { app_.handoffs.joinIncoming(); },
        app_.user.guard([this, request] { app_.recentLists.updateVeskes(request); }), std::move(answered));
}

bool Incoming::isHandling(const Person& caller) const {
    const State& state = app_.state;
    // An accepted call is on show, or on its way there.
    const bool accepted =
        state.handoff.veskinit == VeskKind::Incoming &&
        (state.incoming.inveskactive || state.incoming.waitingvesk || state.incoming.incomingveskready);
    Person partner = state.handoff.partner;
    if (partner.isAnonymous()) partner.username = state.handoff.stChannel;
    return (state.incoming.activeveskalert && sameCaller(ringing_, caller)) ||
           (accepted && sameCaller(partner, caller));
}

bool Incoming::takeOver(const RecentEntry& request) {
    if (!isHandling(request.person())) return false;
    if (app_.state.incoming.activeveskalert) ringingRows_.push_back(request);
    return true;
}

bool Incoming::wasDeclined(const Person& caller) const {
    const UnixTime now = app_.device.clock.secondsSince1970();
    return std::ranges::any_of(declined_, [&](const Declined& entry) {
        return now - entry.at < RecentState::recentpushoffset && sameCaller(entry.caller, caller);
    });
}

std::vector<Incoming::Declined>::iterator Incoming::declinedEntry(const Person& caller) {
    const UnixTime now = app_.device.clock.secondsSince1970();
    std::erase_if(declined_,
                  [now](const Declined& entry) { return now - entry.at >= RecentState::recentpushoffset; });
    return std::ranges::find_if(declined_,
                                [&](const Declined& entry) { return sameCaller(entry.caller, caller); });
}

void Incoming::ring(const Person& caller, std::string message, Callback accepted, Callback declined,
                    Callback answered) {
    app_.state.incoming.activeveskalert = true;
    ringing_ = caller;
    ringingRows_.clear();
    app_.filehandling.getFilepath(caller);
    app_.alerts.ask(
        caller.isAnonymous() ? text::tTSecretVesk : text::tTNewVesk, std::move(message),
        {text::tBVesk, text::tBNoThanks},
        // The alert may be waiting behind the question whether to log out.
        app_.user.guard([this, caller, accepted = std::move(accepted), declined = std::move(declined),
                         answered = std::move(answered)](int button) {
            app_.state.incoming.activeveskalert = false;
            std::vector<RecentEntry> rows = std::exchange(ringingRows_, {});
            if (button == 1) {
                accept(caller, accepted);
            } else {
                declined();
                for (const RecentEntry& row : rows) app_.recentLists.updateVeskes(row);
            }
            if (answered) answered();
        }));
}

void Incoming::accept(Person caller, const Callback& accepted) {
    State& state = app_.state;
    app_.cloud.run("deleterecentrt", {{"fbUser", state.me.fb_user_id},
                                      {"fromFbUser", caller.fbid},
                                      {"userObjId", state.me.user_id},
                                      {"fromObjId", caller.id},
                                      // A secret caller's request is known by its private channel alone.
                                      {"fromUsername", caller.username},
                                      {"qltype", isId(caller.id) ? "E" : "F"}});

    const std::string channel = caller.isAnonymous() ? std::exchange(caller.username, kNone) : kNoId;
    state.incoming.newvesk = state.incoming.inveskactive;
    state.incoming.waitingvesk = !state.incoming.inveskactive;
    if (state.incoming.newvesk) return app_.handoffs.acceptIncoming(caller, channel);

    app_.user.when([&state] { return state.me.logged_in; }, 1000ms,
                   [this, caller, channel, accepted] {
                       app_.handoffs.acceptIncoming(caller, channel);
                       accepted();
                   });
}

void Incoming::clearBadge() {
    if (!app_.state.ios) return;
    if (app_.device.system.badge() > 0) app_.push.resetBadge(app_.state.device_token);
    app_.device.system.setBadge(0);
}

}  // namespace quimbly
