#include "core/fbhandling/missed.h"

#include <unordered_set>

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

bool hasVeskmail(const RecentEntry& entry) {
    return entry.tmhandled == MailState::New || entry.tmhandled == MailState::GroupNew;
}

}  // namespace

FiledRows Missed::ledger() const {
    return {app_.device.files, app_.state.me.user_id};
}

void Missed::getRecentPush() {
    State& state = app_.state;
    if (state.handoff.veskactive || !std::exchange(state.recent.systemresumeviable, false)) return;
    // On a slow link a fetch may take minutes; a second one at the same time would bring the same rows
    // again and take half of the link.
    if (!fetching_.expired() && !fetchingFor_.expired()) {
        state.recent.doReload = true;
        return;
    }
    askedOn_ = state.currentscene;
    tell(StatusCode::CHKT);
    if (state.ios && app_.device.system.badge() > 0) app_.push.resetBadge(state.device_token);

    for (const KeptFetch& kept : KeptFetch::of(app_.device.files, state.me.user_id)) {
        if (const auto found = filing_.find(kept.file.name);
            found != filing_.end() && !found->second.expired())
            continue;
        fileKept(kept.file);
    }
    const std::vector<std::string> named = ledger().names();
    const auto fetching = std::make_shared<char>();
    fetching_ = fetching;
    fetchingFor_ = app_.user.token();
    app_.cloud.runForText(
        "getveskesio", {{"userObjId", state.me.user_id}, {"filed", named}},
        app_.user.guard([this, named, fetching](std::optional<std::string> reply, bool whole) {
            if (app_.state.ios) app_.device.system.setBadge(0);
            if (!reply || !whole) app_.state.recent.doReload = true;
            if (reply) {
                // Whatever came of it, the server has heard the names.
                ledger().forget(named);
                // A second fetch meanwhile would bring the same rows again, as they are not named yet. The
                // strip goes once its rows are in hand.
                fileReply(std::move(*reply), fetching);
            } else {
                fetching_.reset();
                tell(StatusCode::DEL);
            }
        }),
        app_.user.guard([this, early = std::make_shared<EarlyFiling>(app_.device.clock.uptime())](
                            std::string_view soFar) { fileEarly(*early, soFar); }));
}

void Missed::fileEarly(EarlyFiling& early, std::string_view soFar) {
    // The server sends the short rows first. Each try copies and reads all that has come, so it waits until
    // twice as much has, and ends where that would cost more than waiting for the rest.
    constexpr Uptime kPause = 2s;
    constexpr size_t kLongest = 4 << 20;
    const Uptime now = app_.device.clock.uptime();
    if (soFar.size() > kLongest || soFar.size() < 2 * early.size || now < early.at + kPause) return;
    // The reply, once whole, waits for no more than one reading.
    if (!reading_.expired() || !readings_.empty()) return;
    early.at = now;
    early.size = soFar.size();
    // The rows that have come whole are filed; the reply, once whole, files the rest.
    fileReply(std::string(soFar));
}

void Missed::fileReply(std::string reply, std::shared_ptr<void> fetch) {
    readings_.push_back({.reply = std::move(reply), .forUser = app_.user.token(), .fetch = std::move(fetch)});
    readNext();
}

void Missed::fileKept(const File& kept) {
    filing_[kept.name] = app_.user.token();
    readings_.push_back({.kept = kept, .forUser = app_.user.token()});
    readNext();
}

void Missed::readNext() {
    while (reading_.expired() && !readings_.empty()) {
        Reading next = std::move(readings_.front());
        readings_.pop_front();
        if (next.forUser.expired()) continue;
        if (next.kept) {
            std::optional<std::string> kept = app_.device.files.read(*next.kept);
            if (!kept) {
                filing_.erase(next.kept->name);
                continue;
            }
            next.reply = std::move(*kept);
        }
        const auto reading = std::make_shared<char>();
        reading_ = reading;
        // The worker's alone from here on.
        std::string reply = std::exchange(next.reply, {});
        runAside<std::vector<FetchedRow>>(
            app_.device.workers,
            [reply = std::move(reply)] {
                std::vector<FetchedRow> rows;
                readFetchedRows(reply, [&rows](FetchedRow row) { rows.push_back(std::move(row)); });
                // The server sends small rows before large ones; they are filed in the order in which they
                // were stored, so that the newest is on top and the last to be filed.
                std::ranges::stable_sort(rows, {}, &FetchedRow::createdAt);
                return rows;
            },
            lifetime_.guard([this, reading, next = std::move(next)](std::vector<FetchedRow> rows) {
                // A logout meanwhile drops what was read for the user who left.
                if (next.forUser.expired()) {
                    reading_.reset();
                    return readNext();
                }
                auto sorting = std::make_shared<Sorting>(Sorting{
                    .rows = std::move(rows),
                    .filing = std::make_shared<Filing>(Filing{.kept = next.kept}),
                    .draw = app_.engine.random.between(1, 999'999),
                    .now = app_.device.clock.secondsSince1970(),
                    .reading = reading,
                    .fetch = next.fetch,
                });
                sortOut(sorting);
            }));
    }
}

void Missed::sortOut(const std::shared_ptr<Sorting>& sorting) {
    // Each row costs a look-up or two and perhaps a picture request: so many fit in a frame.
    constexpr size_t kRowsAtOnce = 2000;
    Filing& filing = *sorting->filing;
    // Anew each time, as an earlier filing may have been named meanwhile.
    const std::vector<std::string> names = ledger().names();
    const std::unordered_set<std::string> named(names.begin(), names.end());
    const auto busy = [&](const std::string& id) {
        const auto found = filing_.find(id);
        return found != filing_.end() && !found->second.expired();
    };
    const size_t end = std::min(sorting->rows.size(), sorting->next + kRowsAtOnce);
    for (; sorting->next < end; ++sorting->next) {
        FetchedRow& fetched = sorting->rows[sorting->next];
        const std::string& id = fetched.objectId;
        // Filed already, by this fetch's elder or by an earlier run, and not yet named.
        if (!id.empty() && (busy(id) || named.contains(id))) continue;
        if (!id.empty()) filing_[id] = app_.user.token();
        RecentEntry entry = entryFor(fetched.row);
        if (hasVeskmail(entry)) {
            entry.tmname = veskmailFileOf(fetched, sorting->now,
                                          sorting->draw + static_cast<int64_t>(filing.rows.size()));
        }
        filing.rows.push_back({std::move(fetched), std::move(entry)});
    }
    if (sorting->next < sorting->rows.size()) return nextFrame([this, sorting] { sortOut(sorting); });

    // The rows are in hand: the fetch is over, and the next reply may be read.
    if (sorting->fetch && fetching_.lock() == sorting->fetch) fetching_.reset();
    reading_.reset();
    if (!filing.rows.empty()) tell(StatusCode::GETT);
    // The whole reply is read, so the fetch's strip goes.
    if (sorting->fetch) tell(StatusCode::DEL);
    nextFrame([this, filing = sorting->filing] { writeVeskmails(filing); });
    readNext();
}

void Missed::nextFrame(Callback then) {
    app_.user.after(Uptime(1s) / kFramesPerSecond, std::move(then));
}

void Missed::writeVeskmails(const std::shared_ptr<Filing>& filing) {
    // A disk takes about this much at once without holding up a frame.
    constexpr size_t kFilesAtOnce = 200, kBytesAtOnce = 4 << 20;
    // Until the rows are named as filed, the server keeps the durable copy of these.
    size_t files = 0, bytes = 0;
    for (; filing->written < filing->rows.size() && files < kFilesAtOnce && bytes < kBytesAtOnce;
         ++filing->written) {
        Row& row = filing->rows[filing->written];
        if (!hasVeskmail(row.entry)) continue;
        std::string text = std::exchange(row.fetched.veskmail, {});
        row.stored =
            app_.device.files.write({Folder::Documents, row.entry.tmname}, text, Files::Durable::WhenSettled);
        if (!row.stored) spdlog::error("no file in save");
        ++files;
        bytes += text.size();
    }
    if (filing->written < filing->rows.size()) {
        nextFrame([this, filing] { writeVeskmails(filing); });
        return;
    }
    fileRows(filing);
}

void Missed::fileRows(const std::shared_ptr<Filing>& filing) {
    State& state = app_.state;
    std::vector<RecentLists::Filing> filings;
    std::vector<std::string> ids;
    Candidate candidate;
    // Nothing is listed that has no whole file: such a row comes again.
    const size_t unstored = std::erase_if(filing->rows, [this](const Row& row) {
        if (!row.stored) filing_.erase(row.fetched.objectId);
        return !row.stored;
    });
    if (unstored > 0) app_.loadsave.storageFailed();
    for (auto& [fetched, entry, stored] : filing->rows) {
        const std::string& id = fetched.objectId;
        // The alert that rings for this very call decides what becomes of it.
        if (isLiveRequest(entry) && app_.incoming.takeOver(entry)) {
            ids.push_back(id);
            continue;
        }
        if (&entry == &filing->rows.back().entry && isLiveRequest(entry) && !state.incoming.activeveskalert) {
            candidate.emplace(std::move(entry), id);
        } else if (auto made = filingFor(fetched.row, std::move(entry))) {
            filings.push_back(std::move(*made));
            ids.push_back(id);
        } else {
            ids.push_back(id);
        }
    }
    const auto joined = [](const Row& row) { return row.fetched.row.tmhandled == MailState::Joined; };
    if (std::ranges::any_of(filing->rows, joined)) app_.groups.doGetGroups(state.groups.tguGroups);
    // A list of thousands takes longer than a frame to be made into text.
    app_.recentLists.fileAside(
        std::move(filings),
        app_.user.guard([this, filing, ids = std::move(ids), candidate = std::move(candidate)](
                            RecentLists::Filed listed) { settle(filing, listed, ids, candidate); }));
}

void Missed::settle(const std::shared_ptr<Filing>& filing, RecentLists::Filed listed,
                    const std::vector<std::string>& ids, const Candidate& candidate) {
    if (!listed.listed) app_.state.recent.doReload = true;
    if (!listed.saved) {
        app_.loadsave.storageFailed();
        return leaveForLater(*filing);
    }
    app_.device.files.settle(app_.user.guard([this, filing, ids, candidate](bool settled) {
        if (!settled) {
            app_.loadsave.storageFailed();
            return leaveForLater(*filing);
        }
        filed(ids);
        if (filing->kept) app_.device.files.remove(*filing->kept);
        release(*filing);
        if (!candidate) return;
        app_.getServerTime(app_.user.guard([this, request = candidate->first, id = candidate->second](
                                               bool gotTime) { decideOn(request, id, gotTime); }));
    }));
}

void Missed::filed(const std::vector<std::string>& ids) {
    if (!ledger().add(ids)) app_.loadsave.storageFailed();
}

void Missed::leaveForLater(const Filing& filing) {
    release(filing);
}

void Missed::release(const Filing& filing) {
    for (const Row& row : filing.rows) filing_.erase(row.fetched.objectId);
    if (filing.kept) filing_.erase(filing.kept->name);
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

void Missed::decideOn(const RecentEntry& request, const std::string& id, bool gotTime) {
    const State& state = app_.state;
    const Person caller = request.person();
    // The push of this very call may have rung while the clock was asked: its alert decides.
    if (app_.incoming.takeOver(request)) return filed({id});

    // The row's time is what its sender wrote: one from the future is no fresher than one from long ago.
    const UnixTime age = state.serverTime - request.veskseconds;
    const bool fresh = gotTime && age >= 0 && age < RecentState::recentpushoffset;
    const bool justEnded = state.recent.tRecent && state.recent.tRecent->is(caller);
    const bool busy =
        state.incoming.activeveskalert || state.incoming.waitingvesk || state.incoming.incomingveskready;
    if (!fresh || justEnded || app_.incoming.wasDeclined(caller) || busy) {
        // Listed as missed, or it comes again.
        if (app_.recentLists.file({{request}}).saved) return filed({id});
        return app_.loadsave.storageFailed();
    }
    // Named once it is answered: a phone stopped while it rings lists it as missed at the next start.
    app_.incoming.ringFetched(request, [this, id] { filed({id}); });
}

}  // namespace quimbly
