#include "core/fbhandling/missed.h"

#include <fmt/core.h>

#include "core/context.h"
#include "core/names.h"
#include "core/records/record_json.h"
#include "engine/util/json.h"
#include "engine/util/strings.h"

namespace quimbly {
namespace {

EntryType typeOf(const RecentVesk& row) {
    if (row.tmhandled == MailState::GroupNew || row.tmhandled == MailState::Invited ||
        row.tmhandled == MailState::Joined) {
        return EntryType::Group;
    }
    if (row.message == RecentVesk::kContactRequest) return EntryType::ContactRequest;
    if (row.message == RecentVesk::kContactConfirmed) return EntryType::ContactConfirmed;
    return EntryType::Missed;
}

bool isLiveRequest(const RecentEntry& entry) {
    return entry.entrytype == EntryType::Missed && entry.tmhandled != MailState::New &&
           !entry.person().isApp();
}

}  // namespace

void Missed::getRecentPush() {
    State& state = app_.state;
    if (state.handoff.veskactive || !std::exchange(state.recent.systemresumeviable, false)) return;
    askedOn_ = state.currentscene;
    tell(StatusCode::CHKT);
    if (state.ios && app_.device.system.badge() > 0) app_.push.resetBadge(state.device_token);

    app_.cloud.run("getveskesio", {{"userObjId", state.me.user_id}},
                   app_.user.guard([this](const CloudReply& reply) {
                       if (app_.state.ios) app_.device.system.setBadge(0);
                       received(listFromJson<RecentVesk>(reply.result()));
                       tell(StatusCode::DEL);
                   }));
}

void Missed::received(const std::vector<RecentVesk>& rows) {
    State& state = app_.state;
    bool filedAny = false;
    for (const RecentVesk& row : rows) {
        tell(StatusCode::GETT);
        const RecentEntry entry = entryFor(row);
        // The alert that rings for this very call decides what becomes of it.
        if (isLiveRequest(entry) && app_.incoming.takeOver(entry)) continue;
        if (&row == &rows.back() && isLiveRequest(entry) && !state.incoming.activeveskalert) {
            app_.getServerTime(app_.user.guard([this, entry](bool gotTime) { decideOn(entry, gotTime); }));
        } else {
            filedAny |= file(row, entry);
        }
    }
    if (!filedAny) state.recent.doReload = true;
    if (std::ranges::count(rows, MailState::Joined, &RecentVesk::tmhandled) > 0) {
        app_.groups.doGetGroups(state.groups.tguGroups);
    }
}

void Missed::tell(StatusCode code) {
    // A screen that has come since then keeps its own strip.
    if (app_.state.currentscene == askedOn_) app_.state.progress.doStatus = code;
}

RecentEntry Missed::entryFor(const RecentVesk& row) {
    const Person sender{row.fromObjId,
                        row.fromFbUser,
                        row.firstName,
                        row.fullName,
                        row.fromUsername == kNone ? lowerCase(row.fullName) : row.fromUsername,
                        loginTypeOf(row.fromFbUser)};
    app_.filehandling.getFilepath(sender);

    RecentEntry entry = RecentEntry::of(sender, typeOf(row), row.time, row.tmhandled);
    if (row.tmhandled == MailState::New || row.tmhandled == MailState::GroupNew) {
        entry.tmname = fmt::format("{}{}{}.json", sender.id, app_.device.clock.secondsSince1970(),
                                   app_.engine.random.between(1, 999'999));
        app_.loadsave.saveVeskmail(row.veskmail, entry.tmname);
    }
    return entry;
}

bool Missed::file(const RecentVesk& row, const RecentEntry& entry) {
    if (entry.entrytype == EntryType::Group) {
        auto [id, name] = splitStr(row.message, RecentVesk::kGroupSeparator);
        // News of a join that was still waiting when the user left would bring the group back.
        const bool member = std::ranges::count(app_.state.groups.tguGroups, id) > 0;
        if (entry.tmhandled == MailState::Joined && !member) return false;
        return app_.recentLists.updateGroupVeskes({std::move(id), std::move(name)}, entry);
    }
    return app_.recentLists.updateVeskes(entry);
}

void Missed::decideOn(const RecentEntry& request, bool gotTime) {
    const State& state = app_.state;
    const Person caller = request.person();
    // The push of this very call may have rung while the clock was asked: its alert decides.
    if (app_.incoming.takeOver(request)) return;

    // The row's time is what its sender wrote: one from the future is no fresher than one from long ago.
    const UnixTime age = state.serverTime - request.veskseconds;
    const bool fresh = gotTime && age >= 0 && age < RecentState::recentpushoffset;
    const bool justEnded = state.recent.tRecent && state.recent.tRecent->is(caller);
    // The server hands a row out once, so a call that cannot ring now is listed, or it is lost.
    const bool busy =
        state.incoming.activeveskalert || state.incoming.waitingvesk || state.incoming.incomingveskready;
    if (!fresh || justEnded || app_.incoming.wasDeclined(caller) || busy) {
        app_.recentLists.updateVeskes(request);
        return;
    }
    app_.incoming.ringFetched(request);
}

}  // namespace quimbly
