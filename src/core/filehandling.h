#pragma once

#include <set>

#include "core/records/people.h"
#include "engine/device/files.h"

namespace quimbly {

struct Context;

/// People's pictures and the music snippets' files. A picture is downloaded once and never expires; until
/// it is there, its owner is drawn with initials.
class FileHandling {
public:
    explicit FileHandling(Context& app) : app_(app) {}

    /// Where a person's picture is cached, if it is.
    static File pictureOf(const Person& person) { return {Folder::Caches, pictureName(person)}; }

    /// Starts the download of a picture that is not cached yet, from the social network or from the file
    /// server, and returns at once with its place.
    File getFilepath(const Person& person);
    /// The same for the user, whose picture is also kept among the documents.
    void fetchOwnPicture();
    /// Fetches the pictures of `contacts` or `fbfriends` while `resultexec` is set, and sets `resultdone`.
    void setContactFiles();
    void setFriendFiles();

    /// Deletes the snippets and covers that are not favourites.
    void clearTBFiles();

private:
    std::string pictureUrl(const Person& person) const;
    void download(const Person& person, const File& file);
    void fetchPictures(std::vector<ContactEntry>& people);

    Context& app_;
    std::set<File> downloading_;
};

}  // namespace quimbly
