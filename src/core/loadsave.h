#pragma once

#include <memory>
#include <set>

#include "core/state.h"
#include "engine/util/json_fwd.h"
#include "engine/util/lifetime.h"

namespace quimbly {

struct Context;
enum class CloudError;

/// The lists that the app keeps between launches, each a JSON array in a file of the documents folder.
/// Loading never fails: a file that is missing or holds no list gives the default rows of its kind.
class LoadSave {
public:
    static constexpr const char* kWelcomeVeskmail = "QBTMv130001";

    explicit LoadSave(Context& app);

    // Each of these loads a list into its place in `state` and returns it, or saves it from there.
    std::vector<RecentEntry>& loadVeskes();
    bool saveVeskes();
    /// Saves the home list as it stands, made into text away from the frames, and tells on the app's thread
    /// whether it was stored. Meanwhile `loadVeskes` gives this list; a save that follows, which starts from
    /// it, takes the place of this one.
    void saveVeskesAside(std::function<void(bool saved)> done);
    std::vector<GroupRecentEntry>& loadGroupVeskes();
    bool saveGroupVeskes();
    std::vector<ContactEntry>& loadContacts();
    bool saveContacts();
    Favourites& loadFavourites();
    bool saveFavourites();
    /// The password travels between the record and the credential store.
    LoginRecord& loadLogin();
    bool saveLogin();

    /// A copy; `uSet` stays as it is.
    UserSettings loadSettings() const;
    std::vector<MailEvent> loadVeskmail(const std::string& fileName) const;
    bool saveVeskmail(const std::vector<MailEvent>& events, const std::string& fileName);
    std::vector<int> loadShownTips(std::string_view screenKey) const;
    bool saveShownTips(std::string_view screenKey, const std::vector<int>& ids);
    /// The push tags of earlier users that the service has yet to remove. With none there is no file.
    std::set<std::string> loadStaleTags() const;
    void saveStaleTags(const std::set<std::string>& tags);

    /// Writes the settings of the user who has just signed in, and decides whether their push tags are due.
    void setUser(UserSettings settings);
    /// Stores an edited copy of the settings and, if the profile changed, updates the cloud's user row. When
    /// that fails the user is told, and the change is taken back so that it can be made again. `answered`
    /// runs once the row has answered, or at once when it was left alone; not when the session has ended, as
    /// the edit then waits for the user to sign in again.
    void saveProfile(UserSettings edited, Callback answered = {});
    /// Keeps what an edit changed for this run, and saves it once the same user has signed in again.
    void saveProfileOnReturn(const UserSettings& before, const UserSettings& edited);
    /// Notes that the push tags are registered for this token.
    void saveToken(const std::string& token);
    void setNames(const std::string& id, const std::string& first, const std::string& full,
                  const std::string& last);

    /// Puts a favourite first, stamped with the server time, in place of any with its id. One that cannot
    /// be stored is not listed either.
    void updateTBFavs(TbFavEntry favourite);
    /// Tells the user, once in a run, that a write to the phone's storage failed.
    void storageFailed();
    /// Makes `tbsrc` and the source in the favourites file agree.
    void setUTbSrc();

private:
    /// No array when the default rows apply.
    Json loadTable(const std::string& fileName) const;
    bool saveTable(const Json& rows, const std::string& fileName);
    bool saveSettings();
    void takeBack(const UserSettings& before, const UserSettings& edited, CloudError error);
    /// An e-mail user's names are shown from the identity, so an edit goes there as well.
    void takeNames(const UserSettings& settings);
    RecentEntry defaultRow(LoginType ltype) const;

    bool writeVeskes(const std::string& text);
    /// The file holds what change `change` left, stored or not.
    void veskesWritten(int change, bool saved);

    Context& app_;
    bool toldFull_ = false;
    /// The home list as its file holds it, or will once the save under way is written, as a long list takes
    /// long to read again and again; shared with the worker that makes it into text. None when the file may
    /// hold something else.
    std::shared_ptr<const std::vector<RecentEntry>> veskesKept_;
    /// Counts the saves of the home list and the changes of its file from elsewhere, of which the latest
    /// decides what the file holds; and which of them last reached the file, and whether it was stored.
    int veskesChanges_ = 0, veskesWritten_ = 0;
    bool veskesSaved_ = true;
    bool writingVeskes_ = false;
    /// Of saves that one under way has taken the place of.
    std::vector<std::function<void(bool)>> waitingForVeskes_;
    Lifetime lifetime_;
};

}  // namespace quimbly
