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
    for (const auto& [id, hangUp] : std::exchange(fetching_, {})) hangUp();
    Files& files = vesk_.app.device.files;
    for (const std::string& name : files.list(Folder::Temporary)) {
        if (isPhotoFile(name)) files.remove({Folder::Temporary, name});
    }
}

File Photos::newFile() {
    lastStamp_ = std::max(std::chrono::round<Millis>(vesk_.app.engine.timers.now()), lastStamp_ + 1ms);
    return {Folder::Temporary, fmt::format("pic{}.jpg", lastStamp_.count())};
}

void Photos::showOwnPhoto(const File& file, int mask) {
    if (flying_.hasRoom()) {
        fly(file, mask, vesk_.playArea.centre());
    } else {
        vesk_.app.device.files.remove(file);
    }
}

void Photos::showReceivedPhoto(const Element& element) {
    const File file = newFile();
    const int mask = choiceIn(element.x, Palettes::masknr).value_or(1);
    const int id = ++lastFetch_;
    fetching_[id] = vesk_.app.engine.network.download(
        element.id, file, kLargestPhoto,
        vesk_.visit.guard([this, id, file, mask, storedName = element.lastmove](bool stored) {
            fetching_.erase(id);
            const bool shown =
                fly(stored ? std::optional(file) : std::nullopt, mask, vesk_.dim.screen().centre());
            // The store has the only copy, which must stay until it has been seen.
            if (shown && isId(storedName)) vesk_.app.cloud.run("deletepic", {{"filename", storedName}});
        }));
}

bool Photos::fly(const std::optional<File>& file, int mask, Point from) {
    const Group& layer = vesk_.layers.play;
    const Image photo = file ? layer.addImage(*file, from, kSize) : Image();
    if (file) vesk_.app.device.files.remove(*file);
    const Image picture = photo ? photo : layer.addImage("images/defaultpic.png", from, kSize);
    picture.setMask(fmt::format("images/masks/iconmask{}.png", mask));
    flying_.launch(picture, {flying_.drawVelocity(), kFade});
    return static_cast<bool>(photo);
}

}  // namespace quimbly::live
