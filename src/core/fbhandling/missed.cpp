#include "core/fbhandling/missed.h"

#include <spdlog/spdlog.h>

#include "core/context.h"
#include "core/names.h"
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

    for (const KeptFetch& kept : KeptFetch::of(app_.device.files, state.me.user_id)) {
        // A filing that a logout cut short is taken up again.
        if (const auto found = filing_.find(kept.file); found != filing_.end() && !found->second.expired())
            continue;
        if (const auto reply = app_.device.files.read(kept.file)) fileReply(kept, *reply, true);
    }
    app_.cloud.runForText("getveskesio", {{"userObjId", state.me.user_id}},
                          app_.user.guard([this](std::optional<std::string> reply) {
                              if (app_.state.ios) app_.device.system.setBadge(0);
                              if (reply) {
                                  received(std::move(*reply));
                              } else {
                                  app_.state.recent.doReload = true;
                              }
                              tell(StatusCode::DEL);
                          }));
}

void Missed::received(std::string reply) {
    // The server has let go of these rows: on the disk first, before anything is done with them.
    const KeptFetch kept = KeptFetch::make(app_.state.me.user_id, app_.device.clock.secondsSince1970(),
                                           app_.engine.random.between(1, 999'999));
    const bool saved = app_.device.files.write(kept.file, reply);
    fileReply(kept, reply, saved);
}

void Missed::fileReply(const KeptFetch& kept, std::string_view reply, bool keptSaved) {
    if (keptSaved) filing_[kept.file] = app_.user.token();
    auto filing = std::make_shared<Filing>(Filing{kept, keptSaved});
    readFetchedRows(reply, [&](FetchedRow fetched) {
        RecentEntry entry = entryFor(fetched.row);
        if (entry.tmhandled == MailState::New || entry.tmhandled == MailState::GroupNew) {
            entry.tmname = kept.veskmailName(entry.userid, filing->rows.size());
            filing->veskmails.emplace_back(entry.tmname, std::move(fetched.veskmail));
        }
        filing->rows.emplace_back(std::move(fetched.row), std::move(entry));
    });
    if (!filing->rows.empty()) tell(StatusCode::GETT);
    // Reading took a frame's time already.
    nextFrame([this, filing] { writeVeskmails(filing); });
}

void Missed::nextFrame(Callback then) {
    app_.user.after(Uptime(1s) / kFramesPerSecond, std::move(then));
}

void Missed::writeVeskmails(const std::shared_ptr<Filing>& filing) {
    // A disk takes about this much at once without holding up a frame.
    constexpr size_t kFilesAtOnce = 200, kBytesAtOnce = 4 << 20;
    // While the reply is kept, it is the durable copy of these until it is removed.
    const Files::Durable durable = filing->keptSaved ? Files::Durable::WhenSettled : Files::Durable::Now;
    size_t files = 0, bytes = 0;
    auto& veskmails = filing->veskmails;
    for (; filing->written < veskmails.size() && files < kFilesAtOnce && bytes < kBytesAtOnce;
         ++filing->written) {
        auto& [name, text] = veskmails[filing->written];
        if (!app_.device.files.write({Folder::Documents, name}, text, durable))
            spdlog::error("no file in save");
        ++files;
        bytes += std::exchange(text, {}).size();
    }
    if (filing->written < veskmails.size()) {
        nextFrame([this, filing] { writeVeskmails(filing); });
        return;
    }
    fileRows(*filing);
}

void Missed::fileRows(Filing& filing) {
    State& state = app_.state;
    std::vector<RecentLists::Filing> filings;
    std::optional<RecentEntry> candidate;
    for (auto& [row, entry] : filing.rows) {
        // The alert that rings for this very call decides what becomes of it.
        if (isLiveRequest(entry) && app_.incoming.takeOver(entry)) continue;
        if (&row == &filing.rows.back().first && isLiveRequest(entry) && !state.incoming.activeveskalert) {
            candidate = std::move(entry);
        } else if (auto filed = filingFor(row, std::move(entry))) {
            filings.push_back(std::move(*filed));
        }
    }
    const RecentLists::Filed filed = app_.recentLists.file(std::move(filings));
    if (!filed.listed) state.recent.doReload = true;
    const auto joined = [](const auto& row) { return row.first.tmhandled == MailState::Joined; };
    if (std::ranges::any_of(filing.rows, joined)) app_.groups.doGetGroups(state.groups.tguGroups);

    if (!filing.keptSaved) return;
    if (!filed.saved) return leaveForLater(filing.kept);
    app_.device.files.settle(app_.user.guard([this, filing = filing.kept, candidate](bool settled) {
        if (!settled) return leaveForLater(filing);
        if (!candidate) return done(filing);
        app_.getServerTime(app_.user.guard(
            [this, filing, request = *candidate](bool gotTime) { decideOn(request, gotTime, filing); }));
    }));
}

void Missed::leaveForLater(const KeptFetch& filing) {
    // Left for the next fetch, which tries again.
    filing_.erase(filing.file);
}

void Missed::done(const KeptFetch& kept) {
    app_.device.files.remove(kept.file);
    filing_.erase(kept.file);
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
    return RecentEntry::of(sender, typeOf(row), row.time, row.tmhandled);
}

std::optional<RecentLists::Filing> Missed::filingFor(const RecentVesk& row, RecentEntry entry) const {
    if (entry.entrytype != EntryType::Group) return RecentLists::Filing{std::move(entry)};
    auto [id, name] = splitStr(row.message, RecentVesk::kGroupSeparator);
    // News of a join that was still waiting when the user left would bring the group back.
    const bool member = std::ranges::count(app_.state.groups.tguGroups, id) > 0;
    if (entry.tmhandled == MailState::Joined && !member) return std::nullopt;
    return RecentLists::Filing{std::move(entry), GroupRef{std::move(id), std::move(name)}};
}

void Missed::decideOn(const RecentEntry& request, bool gotTime, const KeptFetch& kept) {
    const State& state = app_.state;
    const Person caller = request.person();
    // The push of this very call may have rung while the clock was asked: its alert decides.
    if (app_.incoming.takeOver(request)) return done(kept);

    // The row's time is what its sender wrote: one from the future is no fresher than one from long ago.
    const UnixTime age = state.serverTime - request.veskseconds;
    const bool fresh = gotTime && age >= 0 && age < RecentState::recentpushoffset;
    const bool justEnded = state.recent.tRecent && state.recent.tRecent->is(caller);
    // The server hands a row out once, so a call that cannot ring now is listed, or it is lost.
    const bool busy =
        state.incoming.activeveskalert || state.incoming.waitingvesk || state.incoming.incomingveskready;
    if (!fresh || justEnded || app_.incoming.wasDeclined(caller) || busy) {
        app_.recentLists.updateVeskes(request);
        return done(kept);
    }
    // Kept until it is answered: a phone stopped while it rings lists it as missed at the next start.
    app_.incoming.ringFetched(request, [this, kept] { done(kept); });
}

}  // namespace quimbly
