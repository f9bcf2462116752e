#include "core/fbhandling/recent_lists.h"

#include <algorithm>
#include <unordered_set>

#include <fmt/core.h>

#include "core/context.h"
#include "core/dates.h"

namespace quimbly {
namespace {

/// Who and what an entry is about, once by each of its ids.
std::vector<std::string> keysOf(const RecentEntry& entry) {
    std::vector<std::string> keys;
    const std::string type = toCode(entry.entrytype);
    if (isId(entry.userid)) keys.push_back(type + "|id|" + entry.userid);
    if (isId(entry.userfbid)) keys.push_back(type + "|fb|" + entry.userfbid);
    return keys;
}

/// The old entries and the new, newest first by their time whatever order they came in, as a long reply is
/// filed in parts and its small rows first; of equal times the later filed is on top. Of them, those that a
/// newer one supersedes are left out: a person's veskmails all stay; of everything else only the newest of
/// its kind does, and of a group's entries only the newest of each kind. Sets make this one pass, for lists
/// of thousands.
std::vector<RecentEntry> merged(std::vector<RecentEntry> added, std::vector<RecentEntry>& old) {
    std::ranges::reverse(added);
    std::ranges::stable_sort(added, std::ranges::greater{}, &RecentEntry::veskseconds);
    std::unordered_set<std::string> newer, newerGroup;
    const auto superseded = [&](const RecentEntry& entry) {
        return std::ranges::any_of(keysOf(entry), [&](const std::string& key) {
            return newerGroup.contains(key) || (entry.tmhandled == MailState::None && newer.contains(key));
        });
    };
    std::vector<RecentEntry> list;
    list.reserve(added.size() + old.size());
    const auto take = [&](RecentEntry& entry) {
        const bool kept = !superseded(entry);
        for (std::string& key : keysOf(entry)) {
            if (entry.ltype == LoginType::Group) newerGroup.insert(key);
            newer.insert(std::move(key));
        }
        if (kept) list.push_back(std::move(entry));
    };
    auto next = added.begin();
    for (RecentEntry& entry : old) {
        for (; next != added.end() && next->veskseconds >= entry.veskseconds; ++next) take(*next);
        take(entry);
    }
    for (; next != added.end(); ++next) take(*next);
    return list;
}

/// What tells an event of a group from every other, for knowing it again.
std::string eventKey(const GroupRecentEntry& event) {
    return fmt::format("{}|{}|{}|{}|{}|{}", event.id, event.userid, toCode(event.entrytype),
                       event.veskseconds, toCode(event.tmhandled), event.tmname);
}

/// A veskmail is known by its file; any other entry by whom it is about, so that an action also reaches the
/// entry that has superseded it meanwhile.
auto locate(std::vector<RecentEntry>& list, const RecentEntry& entry) {
    return std::ranges::find_if(list, [&](const RecentEntry& other) {
        return other.userid == entry.userid && other.entrytype == entry.entrytype &&
               (entry.entrytype == EntryType::Group || other.tmname == entry.tmname);
    });
}

}  // namespace

RecentLists::Filed RecentLists::file(std::vector<Filing> filings) {
    bool homeChanged = false;
    Filed filed = merge(std::move(filings), homeChanged);
    if (homeChanged) filed.saved = app_.loadsave.saveVeskes() && filed.saved;
    return filed;
}

void RecentLists::fileAside(std::vector<Filing> filings, std::function<void(Filed)> done) {
    bool homeChanged = false;
    Filed filed = merge(std::move(filings), homeChanged);
    if (!homeChanged) return done(filed);
    app_.loadsave.saveVeskesAside([filed, done = std::move(done)](bool saved) mutable {
        filed.saved = saved && filed.saved;
        done(filed);
    });
}

RecentLists::Filed RecentLists::merge(std::vector<Filing> filings, bool& homeChanged) {
    // Loading a long list takes a while.
    if (filings.empty()) return {};
    const UnixTime clock = app_.device.clock.secondsSince1970();
    const std::string now = localDateAndTime(clock);
    // A time that a sender wrote ahead of every clock would hold its entry on top of all that comes later.
    const UnixTime latest = std::max(clock, app_.state.serverTime);
    const bool groups =
        std::ranges::any_of(filings, [](const Filing& filing) { return filing.group.has_value(); });
    std::vector<GroupRecentEntry>* tgVeskes = groups ? &app_.loadsave.loadGroupVeskes() : nullptr;
    std::vector<RecentEntry>& myVeskes = app_.loadsave.loadVeskes();

    std::unordered_set<std::string> events, mails;
    if (tgVeskes) {
        for (const GroupRecentEntry& event : *tgVeskes) events.insert(eventKey(event));
    }
    for (const RecentEntry& entry : myVeskes) {
        if (entry.tmname != kNone) mails.insert(entry.tmname);
    }

    Filed filed;
    std::vector<GroupRecentEntry> addedEvents;
    std::vector<RecentEntry> added;
    for (auto& [entry, group] : filings) {
        entry.veskdate = now;
        if (group) {
            if (entry.tmhandled == MailState::Invited && app_.groups.find(group->id)) continue;
            GroupRecentEntry event{entry, group->id, group->name};
            if (events.insert(eventKey(event)).second) addedEvents.push_back(std::move(event));
            entry.username = entry.fullname;
            entry.userid = entry.userfbid = group->id;
            entry.firstname = entry.fullname = group->name;
            entry.ltype = LoginType::Group;
        } else if (entry.entrytype == EntryType::ContactConfirmed && !app_.contacts.confirm(entry.person())) {
            // Anybody can send a confirmation; only one that answers the user's own request makes a contact.
            continue;
        }
        filed.listed = true;
        entry.veskseconds = std::min(entry.veskseconds, latest);
        if (entry.tmname == kNone || mails.insert(entry.tmname).second) added.push_back(std::move(entry));
    }

    if (!addedEvents.empty()) {
        std::ranges::reverse(addedEvents);
        tgVeskes->insert(tgVeskes->begin(), std::make_move_iterator(addedEvents.begin()),
                         std::make_move_iterator(addedEvents.end()));
        filed.saved = app_.loadsave.saveGroupVeskes();
    }
    if (!added.empty()) {
        myVeskes = merged(std::move(added), myVeskes);
        homeChanged = true;
    }
    if (filed.listed) {
        app_.user.after(100ms, [this] {
            app_.device.audio.play("sounds/notdrop.mp3", kButtonChannel);
            app_.state.recent.doReload = true;
        });
    }
    return filed;
}

void RecentLists::fileEndedVesk() {
    RecentState& recent = app_.state.recent;
    recent.tRecent = std::exchange(recent.recentadd, std::nullopt);
    if (!recent.tRecent) return;
    app_.getServerTime(app_.user.guard([this, partner = *recent.tRecent](bool) {
        updateVeskes(RecentEntry::of(partner, EntryType::Held, app_.state.serverTime));
    }));
}

void RecentLists::fileCreatedGroup() {
    const auto created = std::exchange(app_.state.groups.tgCreated, std::nullopt);
    if (!created) return;
    // Filed also without a fresh time: this entry is the owner's only way into the group.
    app_.getServerTime(app_.user.guard([this, group = *created](bool) {
        const Identity& me = app_.state.me;
        const Person owner{group.oObjId, group.oFbId, group.oFirstName + " " + group.oLastName,
                           group.name,   me.username, me.ltype};
        updateGroupVeskes(group.ref(),
                          RecentEntry::of(owner, EntryType::Group, app_.state.serverTime, MailState::Joined));
    }));
}

void RecentLists::setState(const RecentEntry& entry, MailState state) {
    auto& myVeskes = app_.loadsave.loadVeskes();
    if (const auto found = locate(myVeskes, entry); found != myVeskes.end()) found->tmhandled = state;
    app_.loadsave.saveVeskes();
}

void RecentLists::remove(const RecentEntry& entry) {
    auto& myVeskes = app_.loadsave.loadVeskes();
    if (const auto found = locate(myVeskes, entry); found != myVeskes.end()) myVeskes.erase(found);
    const bool ownsFile = entry.tmhandled == MailState::New || entry.tmhandled == MailState::Played;
    if (app_.loadsave.saveVeskes() && ownsFile) app_.device.files.remove({Folder::Documents, entry.tmname});
}

void RecentLists::setActivityState(const GroupRecentEntry& entry, MailState state) {
    auto& tgVeskes = app_.loadsave.loadGroupVeskes();
    if (const auto found = std::ranges::find(tgVeskes, entry); found != tgVeskes.end())
        found->tmhandled = state;
    app_.loadsave.saveGroupVeskes();
}

void RecentLists::removeActivity(const std::function<bool(const GroupRecentEntry&)>& condition) {
    std::erase_if(app_.loadsave.loadGroupVeskes(), [&](const GroupRecentEntry& entry) {
        if (!condition(entry)) return false;
        if (entry.tmname != kNone) app_.device.files.remove({Folder::Documents, entry.tmname});
        return true;
    });
    app_.loadsave.saveGroupVeskes();
}

}  // namespace quimbly
