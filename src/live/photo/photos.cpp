/*
 * Takes a photo from a file to a fading picture in flight. An own photo comes as a file, and a
 * received one is first downloaded into a new file. Both then pass through show, which decodes and
 * deletes the file, and end in fly, which puts the picture on the play layer and launches it.
 * Until its callback runs, a download has an entry in fetching_ with which the destructor can stop
 * it.
 */
#include "live/photo/photos.h"

#include <fmt/core.h>

#include "engine/util/json.h"

namespace quimbly::live {
namespace {

constexpr Size kSize = square(3 * Palettes::iconsize);
constexpr Millis kFade = 15s;

bool isPhotoFile(const std::string& name) {
    return name.starts_with("pic") && name.ends_with(".jpg");
}

}  // namespace

Photos::~Photos() {
    // The map is emptied before the walk, so an erase by a download's callback cannot upset the
    // loop.
    for (const auto& [id, hangUp] : std::exchange(fetching_, {})) hangUp();
    Files& files = vesk_.app.device.files;
    for (const std::string& name : files.list(Folder::Temporary)) {
        if (isPhotoFile(name)) files.remove({Folder::Temporary, name});
    }
}

File Photos::newFile() {
    // The stamp rises even if the clock has not: with 5000 used and the clock still at 5000, the
    // next name is pic5001.jpg.
    lastStamp_ = std::max(std::chrono::round<Millis>(vesk_.app.engine.timers.now()), lastStamp_ + 1ms);
    return {Folder::Temporary, fmt::format("pic{}.jpg", lastStamp_.count())};
}

void Photos::showOwnPhoto(const File& file, int mask) {
    if (!flying_.hasRoom()) return vesk_.app.device.files.remove(file);
    show(file, vesk_.visit.guard(
                   [this, mask](const PictureRef& picture) { fly(picture, mask, vesk_.playArea.centre()); }));
}

void Photos::showReceivedPhoto(const Element& element) {
    const File file = newFile();
    const int mask = choiceIn(element.x, Palettes::masknr).value_or(1);
    const int id = ++lastFetch_;
    fetching_[id] = vesk_.app.engine.network.download(
        element.id, file, kLargestPhoto,
        vesk_.visit.guard([this, id, file, mask, storedName = element.lastmove](bool stored) {
            fetching_.erase(id);
            auto flyIn = vesk_.visit.guard([this, mask, storedName](const PictureRef& picture) {
                fly(picture, mask, vesk_.dim.screen().centre());
                // The store has the only copy, which must stay until it has been seen.
                if (picture && isId(storedName)) vesk_.app.cloud.run("deletepic", {{"filename", storedName}});
            });
            // A failed download flies the default picture, and the null keeps the stored copy from
            // being deleted.
            if (!stored) return flyIn(nullptr);
            show(file, std::move(flyIn));
        }));
}

void Photos::show(const File& file, std::function<void(const PictureRef&)> then) {
    vesk_.app.engine.stage.pictures().decode(
        file, [&files = vesk_.app.device.files, file, then = std::move(then)](const PictureRef& picture) {
            // The file goes whether or not decoding gave a picture.
            files.remove(file);
            then(picture);
        });
}

void Photos::fly(const PictureRef& photo, int mask, Point from) {
    const Group& layer = vesk_.layers.play;
    const Image picture =
        photo ? layer.addPicture(photo, from, kSize) : layer.addImage("images/defaultpic.png", from, kSize);
    picture.setMask(fmt::format("images/masks/iconmask{}.png", mask));
    flying_.launch(picture, {flying_.drawVelocity(), kFade});
}

}  // namespace quimbly::live
