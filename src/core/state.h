#pragma once

// What the screens and the service layer share. Services leave their results here and raise a flag; the
// screen on show polls it. Nothing of it is stored: what must outlast a run goes through `LoadSave`.

#include "core/palettes.h"
#include "core/records/account.h"
#include "core/records/favourites.h"
#include "core/records/recents.h"

namespace quimbly {

/// Who is signed in.
struct Identity {
    std::string user_id = kNoId;
    /// The social id; for a user-name account the object id again.
    std::string fb_user_id = kNoId;
    std::string fb_first_name = kNone, fb_full_name = kNone, fb_last_name = kNone;
    std::string username = kNone;
    std::string email = kNone;
    std::string picture = kNone;
    LoginType ltype = LoginType::Email;
    bool logged_in = false;

    /// The social login with which the cloud is entered.
    std::string pfbuser = kNoId, pfbstoken = kNone;
    UnixTime pfbsexpiry = 0;
    bool fb_request_error = false;

    /// This device's push tags must be registered for the user; and that has been started.
    bool do_install_update = false;
    bool updateTagRequested = false;

    Person person() const { return {user_id, fb_user_id, fb_first_name, fb_full_name, username, ltype}; }
};

/// The files of the documents folder. Those of one user get the user's object id in front.
struct FileNames {
    static constexpr const char* veskesfile = "myVeskes15d.json";
    static constexpr const char* loginfile = "login15d.json";
    static constexpr const char* tbfavsfile = "tbfavorites003.json";
    static constexpr const char* staletagsfile = "staleTags001.json";

    std::string settingsfile = "mySettings15d.json";
    std::string contactsfile = "myContacts15d.json";
    std::string tgfile = "myGroupVeskes100.json";

    static FileNames of(const std::string& userId) {
        const FileNames base;
        return {userId + base.settingsfile, userId + base.contactsfile, userId + base.tgfile};
    }
};

enum class VeskKind {
    PlaybackOrAlone = 0,
    Outgoing = 1,
    Incoming = 2,
    /// The own side is anonymous.
    Secret = 3,
    /// A veskmail to several people or a group.
    Several = 4,
};

/// What the live screen is opened with (by `Handoffs`), and the flags of the vesk in progress.
struct VeskHandoff {
    VeskKind veskinit = VeskKind::PlaybackOrAlone;
    /// Also the recipient of a veskmail for one person.
    Person partner;
    /// The number of an anonymous vesk's private channel.
    std::string stChannel = kNoId;

    /// A live vesk is wanted: the screen publishes, and waits for the partner.
    bool requestactive = false;
    /// The partner has been heard.
    bool veskactive = false;
    /// The screen opens straight into a recording.
    bool directTM = false;
    bool veskMailRecord = false;
    bool veskMailPlay = false;
    std::string veskMailFile;

    /// The veskmail goes out anonymously; to everybody in `tmgList`; in the name of the group `tgSend`.
    bool stModeOnTM = false;
    bool tmgModeOnTM = false;
    bool tgModeOnTM = false;
    GroupRef tgSend;
    /// Leaving returns to the group screen.
    bool tgPlayingGroupTM = false;
    /// The live screen must leave at its next frame.
    bool forceGoBack = false;
};

/// How an incoming vesk gets from its alert to the live screen.
struct IncomingFlags {
    /// An incoming-vesk alert is open.
    bool activeveskalert = false;
    /// A vesk was accepted away from the live screen; and the screen on show should now open that.
    bool waitingvesk = false;
    bool incomingveskready = false;
    /// A vesk was accepted on the live screen, which must leave and be opened again by the home screen.
    bool newvesk = false;
    /// The live screen shows.
    bool inveskactive = false;
};

struct RecentState {
    /// For how many seconds a live request that was fetched still rings.
    static constexpr UnixTime recentpushoffset = 40;

    /// Both newest first.
    std::vector<RecentEntry> myVeskes;
    std::vector<GroupRecentEntry> tgVeskes;

    /// The partner of a live vesk that has ended and is yet to be filed; set by the live screen.
    std::optional<Person> recentadd;
    /// The partner of the vesk that was filed when this screen was entered.
    std::optional<Person> tRecent;

    /// The missed vesks should be fetched; and they may be.
    bool getRecentPush = true;
    bool systemresumeviable = true;
    /// The screen on show should rebuild its list.
    bool doReload = false;
};

/// Each of these lists starts with the two placeholders, unless it is empty.
struct PeopleState {
    std::vector<ContactEntry> contacts;
    /// The contacts, then the social friends who are not among them.
    std::vector<ContactEntry> fbfriends;
    std::vector<ContactEntry> searchresults;
};

struct GroupState {
    std::vector<GroupEntry> tgGroups;
    /// The ids of the user's groups, as in the cloud's `uGroups`.
    std::vector<std::string> tguGroups;
    /// The group that the group screen shows.
    GroupRef tgActive;
    /// The people chosen for a veskmail, a new group or an invitation.
    std::vector<ContactEntry> tmgList;

    /// The home screen is asked to create a group named `tgnamevalue`; the cloud has answered, with the
    /// group unless it failed.
    std::string tgnamevalue;
    bool tgCreateNew = false;
    bool tgDoneCreating = true;
    std::optional<GroupEntry> tgCreated;
};

struct MusicState {
    static constexpr int tbmaxsrc = 2;

    /// The chosen music source, from 1.
    int tbsrc = 1;
    Favourites tbfavs;
    std::string accessTokenSP;
    /// The device time from which the token is due for renewal.
    UnixTime accessTokenSPRefreshed = 0;
    /// Snippet files wait to be cleared away.
    bool newTBDownloaded = false;
};

/// What the status strip says; `DEL` removes it.
enum class StatusCode { CHKT, GETT, GTCL, SRCC, TBDT, NORS, TGNW, TGGP, TGCA, TBDS, DEL };
/// A code for the strip that waits for the next frame of the screen it is meant for.
using PendingStatus = std::optional<StatusCode>;

/// The progress of whatever the screen on show is waiting for.
struct Progress {
    /// A fetch is running; it has delivered.
    bool resultexec = false;
    bool resultdone = false;
    /// For the home, group and favourites screens; the contacts and live screens have codes of their own.
    PendingStatus doStatus;
};

/// What a logout puts back to its start values.
struct UserState {
    Identity me;
    UserSettings uSet;
    LoginRecord lSet;
    FileNames files;
    VeskHandoff handoff;
    IncomingFlags incoming;
    RecentState recent;
    PeopleState people;
    GroupState groups;
    MusicState music;
    Progress progress;
};

struct State : UserState {
    /// The version that the live screen's heartbeat carries.
    static constexpr int vMy = 25;
    /// Whether the live screen starts in draw mode.
    static constexpr bool drawMode = false;

    Language langnr = Language::English;
    /// False on Android only.
    bool ios = true;
    /// The device's push token.
    std::string device_token = kNoId;
    /// The real-time service's clock when it was last asked; until then the device's.
    UnixTime serverTime = 0;

    /// The key of the screen on show.
    std::string currentscene = "M";
    Palettes palettes;
    /// The abuse type chosen for a report, in the user's language and in English.
    std::string abuseType = kNone, abuseTypeEN = kNone;
};

}  // namespace quimbly
