/*
 * Moves records between `app_.state` and JSON files in the documents folder, and sends profile
 * edits to the cloud. `loadTable` and `saveTable` serve the plain tables. The list of recent vesks
 * has a path of its own, with a kept copy and numbered changes, because its text can be made on a
 * worker while newer saves come in. `setUser` names the user's files, so it has to run before that
 * user's settings are read or written. Profile edits are stored first and taken back if the cloud
 * refuses them.
 */
#include "core/loadsave.h"

#include <spdlog/spdlog.h>

#include "core/context.h"
#include "core/dates.h"
#include "core/records/record_json.h"
#include "core/welcome_veskmail.h"
#include "engine/util/json.h"
#include "engine/util/json_rows.h"
#include "engine/util/strings.h"

namespace quimbly {
namespace {

// The login password is kept under this key and not in the login file. With another key, passwords
// stored earlier would no longer be found.
constexpr const char* kPasswordCredential = "login-password";

std::string helpFile(std::string_view screenKey) {
    return "help" + std::string(screenKey) + ".json";
}

// The search name is derived from the full name, so the two are sent together; otherwise a search
// would go on finding the old name.
Json nameFields(const std::string& first, const std::string& full, const std::string& last) {
    return {
        {"uFirstName", first}, {"uFullName", full}, {"uLastName", last}, {"uSearchName", lowerCase(full)}};
}

/// What the settings record holds whatever it was given, or whatever an earlier version wrote: never a
/// password, and two fields that no longer vary.
UserSettings withFixedFields(UserSettings settings) {
    settings.myPwd = kNone;
    settings.myTZ = 0;
    settings.myLoc = kNone;
    return settings;
}

}  // namespace

LoadSave::LoadSave(Context& app) : app_(app) {
    app_.device.files.changed.listen(lifetime_, [this](const File& file) {
        // `writingVeskes_` is up during our own write, whose event must not throw away the copy
        // just kept.
        if (writingVeskes_ || file != File{Folder::Documents, FileNames::veskesfile}) return;
        veskesKept_.reset();
        // A change from elsewhere takes a number like a save does. A save still on the worker then
        // finds itself outdated and leaves the file alone, and those waiting are told false.
        veskesWritten(++veskesChanges_, false);
    });
}

std::vector<RecentEntry>& LoadSave::loadVeskes() {
    auto& myVeskes = app_.state.recent.myVeskes;
    // This replaces `myVeskes` with the list last saved or read, so changes that were not saved
    // are lost.
    if (veskesKept_) return myVeskes = *veskesKept_;
    const Json rows = loadTable(FileNames::veskesfile);
    // An empty array is a list like any other and stays empty. Anything that is not an array leads
    // to the welcome rows below.
    if (rows.is_array()) {
        myVeskes = listFromJson<RecentEntry>(rows);
        veskesKept_ = std::make_shared<const std::vector<RecentEntry>>(myVeskes);
        return myVeskes;
    }

    RecentEntry welcome = defaultRow(LoginType::None);
    welcome.userid = welcome.userfbid = kAppId;
    welcome.firstname = welcome.fullname = "Quimbly";
    welcome.entrytype = EntryType::Welcome;
    welcome.tmhandled = MailState::New;
    welcome.tmname = kWelcomeVeskmail;
    // The row names this file, so the veskmail has to exist before anyone plays it. The rows
    // themselves are not saved here: until a save, the next load builds them again.
    saveVeskmail(welcomeVeskmail(), kWelcomeVeskmail);
    return myVeskes = {defaultRow(LoginType::Social), welcome};
}

bool LoadSave::saveVeskes() {
    const int save = ++veskesChanges_;
    // Dropped before the write, so that after a failure the next load reads the file and does not
    // give a list that was never stored.
    veskesKept_.reset();
    const bool saved = writeVeskes(writeJson(listToJson(app_.state.recent.myVeskes)));
    if (saved) veskesKept_ = std::make_shared<const std::vector<RecentEntry>>(app_.state.recent.myVeskes);
    veskesWritten(save, saved);
    return saved;
}

void LoadSave::saveVeskesAside(std::function<void(bool)> done) {
    const int save = ++veskesChanges_;
    // One copy, which the worker reads and loads give meanwhile; nothing changes it.
    veskesKept_ = std::make_shared<const std::vector<RecentEntry>>(app_.state.recent.myVeskes);
    // The worker only turns the rows into text; the file is written in the callback, which can
    // first see whether a newer change has come.
    runAside<std::string>(
        app_.device.workers, [rows = veskesKept_] { return writeJson(listToJson(*rows)); },
        lifetime_.guard([this, save, done = std::move(done)](const std::string& text) {
            // A later save started from this list, or the file was changed from elsewhere: that decides.
            if (save != veskesChanges_) {
                // Say this is save 5. If `saveVeskes` has meanwhile written change 6, 6 > 5 and
                // its result is the answer. If 6 is itself still on the worker, the last written
                // is at most 4, so 5 waits until 6 ends.
                if (veskesWritten_ > save) return done(veskesSaved_);
                return waitingForVeskes_.push_back(done);
            }
            const bool saved = writeVeskes(text);
            if (!saved) veskesKept_.reset();
            veskesWritten(save, saved);
            done(saved);
        }));
}

void LoadSave::veskesWritten(int change, bool saved) {
    veskesWritten_ = change;
    veskesSaved_ = saved;
    // The list is emptied before the calls, so a callback that starts another save can add to it
    // without disturbing this loop.
    for (const auto& done : std::exchange(waitingForVeskes_, {})) done(saved);
}

bool LoadSave::writeVeskes(const std::string& text) {
    writingVeskes_ = true;
    const bool written = app_.device.files.write({Folder::Documents, FileNames::veskesfile}, text);
    writingVeskes_ = false;
    if (!written) {
        spdlog::error("no file in save");
        storageFailed();
    }
    return written;
}

// Without a readable file the list is a single default row, held in the state but not saved.
std::vector<GroupRecentEntry>& LoadSave::loadGroupVeskes() {
    const Json rows = loadTable(app_.state.files.tgfile);
    return app_.state.recent.tgVeskes = rows.is_array()
                                            ? listFromJson<GroupRecentEntry>(rows)
                                            : std::vector{GroupRecentEntry{defaultRow(LoginType::Group)}};
}

bool LoadSave::saveGroupVeskes() {
    return saveTable(listToJson(app_.state.recent.tgVeskes), app_.state.files.tgfile);
}

std::vector<ContactEntry>& LoadSave::loadContacts() {
    auto& contacts = app_.state.people.contacts;
    contacts = listFromJson<ContactEntry>(loadTable(app_.state.files.contactsfile));
    // `saveContacts` writes the whole list, placeholders included. Rows without a valid id are
    // dropped here, and then fresh placeholders go in front, where `FileHandling::fetchPictures`
    // skips them by position.
    std::erase_if(contacts, [](const ContactEntry& row) { return !isId(row.id); });
    contacts.insert(contacts.begin(), ContactEntry::kPlaceholders, ContactEntry::invitation());
    return contacts;
}

bool LoadSave::saveContacts() {
    return saveTable(listToJson(app_.state.people.contacts), app_.state.files.contactsfile);
}

Favourites& LoadSave::loadFavourites() {
    const Json rows = loadTable(FileNames::tbfavsfile);
    Favourites& tbfavs = app_.state.music.tbfavs;
    tbfavs = {.entries = listFromJson<TbFavEntry>(rows)};
    std::erase_if(tbfavs.entries, [](const TbFavEntry& row) { return row.id == kNoId; });
    for (TbFavEntry& favourite : tbfavs.entries) favourite.src = std::max(favourite.src, 1);
    if (rows.is_array()) {
        // The source sits in the first row of the file, which `saveFavourites` writes for it. A
        // value that is missing or outside 1 to `tbmaxsrc` becomes 0, which `setUTbSrc` takes as
        // no choice. The range is checked before the cast, so a huge number cannot wrap into a
        // valid one.
        const int64_t source = wholeNumber(member(element(rows, 0), "uTbSrc")).value_or(0);
        tbfavs.uTbSrc = source >= 1 && source <= MusicState::tbmaxsrc ? static_cast<int>(source) : 0;
    }
    return tbfavs;
}

bool LoadSave::saveFavourites() {
    const Favourites& tbfavs = app_.state.music.tbfavs;
    Json tbfavsdefault = toJson(
        TbFavEntry{.artist = "Your favorite Vidavedoz", .title = kNone, .c1id = 0, .c2id = 0, .c3id = 0});
    tbfavsdefault["id"] = 0;
    tbfavsdefault["uTbSrc"] = tbfavs.uTbSrc;
    Json rows = listToJson(tbfavs.entries);
    // This row has to stay first, because `loadFavourites` looks for `uTbSrc` in row 0.
    rows.insert(rows.begin(), std::move(tbfavsdefault));
    return saveTable(rows, FileNames::tbfavsfile);
}

LoginRecord& LoadSave::loadLogin() {
    LoginRecord& lSet = app_.state.lSet;
    lSet =
        fromJson(element(loadTable(FileNames::loginfile), 0), LoginRecord{.lToken = app_.state.device_token});
    // A password that an earlier version left in the file is used as it is, and moved at the next save.
    if (lSet.lType == LoginType::Email && lSet.lPassword == kNone) {
        lSet.lPassword = app_.device.credentials.read(kPasswordCredential).value_or(kNone);
    }
    return lSet;
}

bool LoadSave::saveLogin() {
    LoginRecord record = app_.state.lSet;
    // Taken out of a copy: the file gets no password, while `state.lSet` keeps it for this run.
    const std::string password = std::exchange(record.lPassword, kNone);
    if (password == kNone) {
        // Without this, the next load for an e-mail login would bring back the old password.
        app_.device.credentials.remove(kPasswordCredential);
    } else {
        app_.device.credentials.write(kPasswordCredential, password);
    }
    return saveTable(Json::array({toJson(record)}), FileNames::loginfile);
}

UserSettings LoadSave::loadSettings() const {
    return withFixedFields(fromJson(element(loadTable(app_.state.files.settingsfile), 0),
                                    UserSettings{.myEmail = app_.settings.placeholderEmail}));
}

std::vector<MailEvent> LoadSave::loadVeskmail(const std::string& fileName) const {
    // A long veskmail is read step by step, without the whole of it as a tree beside its steps.
    const std::string text = app_.device.files.read({Folder::Documents, fileName}).value_or("");
    // Takes the text up to its first character that is not blank, and asks whether that is a
    // bracket. Two spaces and a bracket give position 2, so three characters are compared. For
    // empty or blank text the position is npos, npos + 1 is 0, and the empty piece fails the test.
    // The result is then one default event, whereas an empty array gives none.
    if (!text.substr(0, text.find_first_not_of(" \t\r\n") + 1).ends_with('[')) return {MailEvent{}};
    std::vector<MailEvent> events;
    readJsonRows(text, {.row = [&](Json step) { events.push_back(fromJson<MailEvent>(step)); }});
    return events;
}

bool LoadSave::saveVeskmail(const std::vector<MailEvent>& events, const std::string& fileName) {
    return saveTable(listToJson(events), fileName);
}

std::vector<int> LoadSave::loadShownTips(std::string_view screenKey) const {
    const Json rows = loadTable(helpFile(screenKey));
    std::vector<int> ids;
    for (const Json& row : elements(rows)) {
        if (const auto id = wholeNumber(row)) ids.push_back(static_cast<int>(*id));
    }
    return ids;
}

bool LoadSave::saveShownTips(std::string_view screenKey, const std::vector<int>& ids) {
    Json rows = ids;
    // The ids 1 and 2 are written as [[0],1,2]. The loader takes up just the rows that are whole
    // numbers.
    rows.insert(rows.begin(), Json::array({0}));
    return saveTable(rows, helpFile(screenKey));
}

std::set<std::string> LoadSave::loadStaleTags() const {
    const Json rows = loadTable(FileNames::staletagsfile);
    std::set<std::string> tags;
    for (const Json& row : elements(rows)) {
        // Rows without a valid tag are left out, and the set merges duplicates.
        if (std::string tag = textOr(member(row, "tag")); isId(tag)) tags.insert(std::move(tag));
    }
    return tags;
}

void LoadSave::saveStaleTags(const std::set<std::string>& tags) {
    // No tags means no file, which `loadStaleTags` reads as an empty set.
    if (tags.empty()) return app_.device.files.remove({Folder::Documents, FileNames::staletagsfile});
    Json rows = Json::array();
    for (const std::string& tag : tags) rows.push_back({{"tag", tag}});
    saveTable(rows, FileNames::staletagsfile);
}

void LoadSave::setUser(UserSettings settings) {
    State& state = app_.state;
    const bool social = settings.myLType == LoginType::Social;
    if (social) settings.myPic = "fb" + settings.myFbId + ".jpg";

    // Has to come before `loadSettings`, which reads the file named here. What is stored there
    // must in turn be read before `saveSettings` overwrites it.
    state.files = FileNames::of(settings.myId);
    const UserSettings stored = loadSettings();
    const bool sameUser = social ? stored.myFbId == settings.myFbId : stored.myId == settings.myId;
    // The flag is raised but never lowered here, so an update that is still due stays due.
    if (!sameUser || stored.myToken != state.device_token) state.me.do_install_update = true;
    // The token is noted only once the tags are in place, so that a failure is made good at the next sign-in.
    settings.myToken = state.me.do_install_update ? kNoId : state.device_token;

    state.uSet = withFixedFields(std::move(settings));
    saveSettings();
}

void LoadSave::saveProfile(UserSettings edited, Callback answered) {
    UserSettings& uSet = app_.state.uSet;
    const std::string& placeholder = app_.settings.placeholderEmail;
    if (edited.myEmail.empty() || edited.myEmail == kNone || edited.myEmail == placeholder) {
        // Puts the user's id before the placeholder, so that users without an address do not all
        // share one: id 42 gives 42 followed by the placeholder.
        edited.myEmail = uSet.myId + placeholder;
    }
    // The edit may have begun from older settings, so the token in force is carried over.
    edited.myToken = uSet.myToken;
    const UserSettings before = std::exchange(uSet, edited);
    takeNames(uSet);
    saveSettings();
    // Changes outside the profile stay on the device, and the caller gets an answer at once.
    if (!before.profileDiffers(edited)) {
        if (answered) answered();
        return;
    }

    Json fields = nameFields(edited.myFirstName, edited.myFullName, edited.myLastName);
    fields.update({{"uGender", toCode(edited.myGender)},
                   {"uAge", edited.myAge},
                   {"email", edited.myEmail},
                   {"uPic", edited.myPic},
                   {"uST", toCode(edited.myST)}});
    app_.cloud.updateUser(
        edited.myId, fields,
        [this, session = app_.user.token(), before, edited, answered](const CloudReply& reply) {
            // The sign-in tells of the session's end; the edit waits for the same user to be back.
            if (reply.error == CloudError::SessionEnded) return saveProfileOnReturn(before, edited);
            // The user has changed, so taking the edit back could touch someone else's settings.
            // `answered` is not called then, nor when the session has ended.
            if (session.expired()) return;
            // Comes before `answered`, so that the caller sees the settings as they are after a
            // refusal.
            if (!reply.ok()) takeBack(before, edited, reply.error);
            if (answered) answered();
        });
}

void LoadSave::saveProfileOnReturn(const UserSettings& before, const UserSettings& edited) {
    if (!before.profileDiffers(edited)) return;
    // The edit is laid over the settings in force at the return, not over those from before it.
    app_.signIn.whenBack(edited.myId,
                         [this, before, edited] { saveProfile(app_.state.uSet.withEdit(before, edited)); });
}

void LoadSave::takeBack(const UserSettings& before, const UserSettings& edited, CloudError error) {
    // If the settings have changed again since, they stay as they are, and the user is just told
    // of the failure.
    if (app_.state.uSet == edited) {
        app_.state.uSet = before;
        takeNames(before);
        saveSettings();
    }
    app_.alerts.tell(text::tTError,
                     error == CloudError::EmailTaken ? text::tLEmailTaken : Alerts::failureOf(error));
}

void LoadSave::takeNames(const UserSettings& settings) {
    // Other kinds of login do not take their names from these settings.
    if (settings.myLType != LoginType::Email) return;
    Identity& me = app_.state.me;
    me.fb_first_name = settings.myFirstName;
    me.fb_full_name = settings.myFullName;
    me.fb_last_name = settings.myLastName;
}

void LoadSave::saveToken(const std::string& token) {
    // With the token stored, `setUser` finds it equal at the next sign-in and does not ask for
    // another update.
    app_.state.uSet.myToken = token;
    saveSettings();
}

void LoadSave::setNames(const std::string& id, const std::string& first, const std::string& full,
                        const std::string& last) {
    // Goes to the cloud alone: the settings on the device stay as they are, and a failure is not
    // reported.
    app_.cloud.updateUser(id, nameFields(first, full, last));
}

void LoadSave::updateTBFavs(TbFavEntry favourite) {
    favourite.timeCreated = app_.state.serverTime;
    favourite.purchased = false;
    // Reads the file afresh, then moves the favourite to the front without doubling it: adding 3
    // to 7, 3, 9 gives 3, 7, 9.
    auto& entries = loadFavourites().entries;
    std::erase_if(entries, [&](const TbFavEntry& kept) { return kept.id == favourite.id; });
    entries.insert(entries.begin(), std::move(favourite));
    // After a failed write the state goes back to what the file holds.
    if (!saveFavourites()) loadFavourites();
}

void LoadSave::storageFailed() {
    // One alert for the life of this object, however many saves fail; the later ones still return
    // false.
    if (std::exchange(toldFull_, true)) return;
    app_.alerts.tell(text::tTStorageFull, text::tMStorageFull);
}

void LoadSave::setUTbSrc() {
    Favourites& tbfavs = loadFavourites();
    // A stored choice wins over the current source. Without one, the current source becomes the
    // stored choice.
    if (tbfavs.uTbSrc != 0) {
        app_.state.music.tbsrc = tbfavs.uTbSrc;
    } else {
        tbfavs.uTbSrc = app_.state.music.tbsrc;
        saveFavourites();
    }
}

Json LoadSave::loadTable(const std::string& fileName) const {
    // A file that cannot be read counts as empty text, so callers have to cope with a result that
    // is not an array.
    return parseJson(app_.device.files.read({Folder::Documents, fileName}).value_or(""));
}

bool LoadSave::saveTable(const Json& rows, const std::string& fileName) {
    const bool written = app_.device.files.write({Folder::Documents, fileName}, writeJson(rows));
    if (!written) {
        spdlog::error("no file in save");
        storageFailed();
    }
    return written;
}

bool LoadSave::saveSettings() {
    // One record in an array, since `loadSettings` reads element 0.
    return saveTable(Json::array({toJson(app_.state.uSet)}), app_.state.files.settingsfile);
}

RecentEntry LoadSave::defaultRow(LoginType ltype) const {
    RecentEntry row = RecentEntry::of({.ltype = ltype}, EntryType::Held, app_.state.serverTime);
    // The row's time comes from the server, but the date it shows is the device's local one.
    row.veskdate = localDateAndTime(app_.device.clock.secondsSince1970());
    return row;
}

}  // namespace quimbly
