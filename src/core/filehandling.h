#pragma once

#include <functional>

#include "core/records/people.h"
#include "engine/device/files.h"

namespace quimbly {

struct Context;

/// People's pictures and the music snippets' files. A picture is downloaded once, within the budget of
/// `PictureDownloads`, and stays until the cache's budget needs its room; until it is there, its owner is
/// drawn with initials.
class FileHandling {
public:
    explicit FileHandling(Context& app) : app_(app) {}

    /// Where a person's picture is cached, if it is.
    static File pictureOf(const Person& person) { return {Folder::Caches, pictureName(person)}; }

    /// Starts the download of a picture that is not cached yet, from the social network or from the file
    /// server, and returns at once with its place. A screen asks for the pictures of the rows it draws.
    File getFilepath(const Person& person);
    /// The same for the user, whose picture is also kept among the documents once the cache has it.
    void fetchOwnPicture();
    /// Fetches the pictures of `contacts` or `fbfriends` while `resultexec` is set, and sets `resultdone`.
    void setContactFiles();
    void setFriendFiles();

    /// Deletes the snippets and covers that are not favourites.
    void clearTBFiles();

private:
    std::string pictureUrl(const Person& person) const;
    /// `then` learns whether the file is there, once it is or once the download has failed.
    void download(const Person& person, const File& file, std::function<void(bool stored)> then = {});
    void fetchPictures(std::vector<ContactEntry>& people);

    Context& app_;
};

}  // namespace quimbly
