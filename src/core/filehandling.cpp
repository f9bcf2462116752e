/*
 * Finds, fetches and clears cached files: people's pictures, and the music files with their
 * covers. Requests for pictures end in `download`, which first checks that the person can have
 * one, then looks for the file, and then turns to `pictureDownloads`. A place is returned without
 * waiting for the download, so a caller may hold the place of a picture that has yet to arrive.
 */
#include "core/filehandling.h"

#include <spdlog/spdlog.h>

#include "core/context.h"

namespace quimbly {

File FileHandling::getFilepath(const Person& person) {
    File file = pictureOf(person);
    download(person, file);
    return file;
}

void FileHandling::fetchOwnPicture() {
    // A copy, which the callback keeps, since it may run after this method has returned.
    const Person me = app_.state.me.person();
    // Both copies come from the same address: once the first has failed, the second would fail as well.
    download(me, pictureOf(me), [this, me](bool stored) {
        if (stored) download(me, {Folder::Documents, pictureName(me)});
    });
}

void FileHandling::setContactFiles() {
    fetchPictures(app_.state.people.contacts);
}

void FileHandling::setFriendFiles() {
    fetchPictures(app_.state.people.fbfriends);
}

void FileHandling::clearTBFiles() {
    const auto clear = [&files = app_.device.files](Folder folder, std::string_view start,
                                                    std::string_view type) {
        for (const std::string& name : files.list(folder)) {
            // `type` may stand anywhere in the name, but `start` has to open it: in Temporary,
            // tb5.mp3 goes and my_tb5.mp3 stays.
            if (name.starts_with(start) && name.find(type) != std::string::npos) files.remove({folder, name});
        }
    };
    clear(Folder::Temporary, "tb", ".mp3");
    clear(Folder::Caches, "tbpic", ".jpg");
    app_.state.music.newTBDownloaded = false;
}

std::string FileHandling::pictureUrl(const Person& person) const {
    return person.ltype == LoginType::Social ? app_.social.pictureUrl(person.fbid)
                                             : app_.fileServer.fileUrl(pictureName(person));
}

void FileHandling::download(const Person& person, const File& file, std::function<void(bool)> then) {
    const bool hasPicture =
        isId(person.id) && !person.isAnonymous() && !person.isApp() && person.ltype != LoginType::Group;
    // `then` is not called on this path, and `getFilepath` still returns a place, though nothing
    // has been asked for.
    if (!hasPicture) return;
    if (app_.device.files.exists(file)) {
        app_.cacheBudget.touch(file);
        if (then) then(true);
        return;
    }
    const bool social = person.ltype == LoginType::Social;
    app_.pictureDownloads.fetch(
        pictureUrl(person), file, kLargestPhoto, [social, then = std::move(then)](Fetched fetched) {
            if (fetched == Fetched::Failed && social)
                spdlog::warn("Network error - could not download images from Facebook");
            if (then) then(fetched == Fetched::Stored);
        });
}

void FileHandling::fetchPictures(std::vector<ContactEntry>& people) {
    Progress& progress = app_.state.progress;
    // `resultexec` is looked at again before each person, so clearing it ends the loop early. The
    // placeholder rows in front are skipped.
    for (size_t i = ContactEntry::kPlaceholders; i < people.size() && progress.resultexec; ++i) {
        const File picture = getFilepath(people[i].person());
        if (people[i].ltype != LoginType::Social) continue;
        people[i].imagefile = picture.name;
        people[i].imagepath = ImagePath::Caches;
    }
    // Set after an early end too, and without waiting for downloads that are still running.
    progress.resultdone = true;
}

}  // namespace quimbly
