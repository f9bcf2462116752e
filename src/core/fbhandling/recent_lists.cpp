#include "core/fbhandling/recent_lists.h"

#include "core/context.h"
#include "core/dates.h"

namespace quimbly {
namespace {

/// A person's veskmails all stay; of everything else only the newest of its kind does.
bool supersedes(const RecentEntry& newer, const RecentEntry& older) {
    return (sameId(newer.userid, older.userid) || sameId(newer.userfbid, older.userfbid)) &&
           newer.entrytype == older.entrytype &&
           (newer.ltype == LoginType::Group || older.tmhandled == MailState::None);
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

bool RecentLists::updateVeskes(RecentEntry entry) {
    // Anybody can send a confirmation; only one that answers the user's own request makes a contact.
    if (entry.entrytype == EntryType::ContactConfirmed && !app_.contacts.confirm(entry.person()))
        return false;
    entry.veskdate = localDateAndTime(app_.device.clock.secondsSince1970());
    auto& myVeskes = app_.loadsave.loadVeskes();
    std::erase_if(myVeskes, [&](const RecentEntry& older) { return supersedes(entry, older); });
    myVeskes.insert(myVeskes.begin(), entry);
    app_.loadsave.saveVeskes();

    app_.user.after(100ms, [this] {
        app_.device.audio.play("sounds/notdrop.mp3", kButtonChannel);
        app_.state.recent.doReload = true;
    });
    return true;
}

bool RecentLists::updateGroupVeskes(const GroupRef& group, RecentEntry event) {
    if (event.tmhandled == MailState::Invited && app_.groups.find(group.id)) return false;

    event.veskdate = localDateAndTime(app_.device.clock.secondsSince1970());
    auto& tgVeskes = app_.loadsave.loadGroupVeskes();
    tgVeskes.insert(tgVeskes.begin(), {event, group.id, group.name});
    app_.loadsave.saveGroupVeskes();

    event.username = event.fullname;
    event.userid = event.userfbid = group.id;
    event.firstname = event.fullname = group.name;
    event.ltype = LoginType::Group;
    return updateVeskes(std::move(event));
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
