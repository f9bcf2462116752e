#include "live/photo/photos.h"

#include <fmt/core.h>

#include "engine/util/json.h"

namespace quimbly::live {
namespace {

constexpr Size kSize = square(3 * Palettes::iconsize);
constexpr Millis kFade = 15s;

}  // namespace

File Photos::newFile() {
    lastStamp_ = std::max(std::chrono::round<Millis>(vesk_.app.engine.timers.now()), lastStamp_ + 1ms);
    return {Folder::Temporary, fmt::format("pic{}.jpg", lastStamp_.count())};
}

void Photos::showOwnPhoto(const File& file, int mask) {
    if (flying_.hasRoom()) fly(file, mask, vesk_.playArea.centre());
}

void Photos::showReceivedPhoto(const Element& element) {
    const File file = newFile();
    const int mask = choiceIn(element.x, Palettes::masknr).value_or(1);
    vesk_.app.engine.network.download(
        element.id, file, vesk_.visit.guard([this, file, mask, storedName = element.lastmove](bool stored) {
            const bool shown =
                fly(stored ? std::optional(file) : std::nullopt, mask, vesk_.dim.screen().centre());
            // The store has the only copy, which must stay until it has been seen.
            if (shown && isId(storedName)) vesk_.app.cloud.run("deletepic", {{"filename", storedName}});
        }));
}

bool Photos::fly(const std::optional<File>& file, int mask, Point from) {
    const Group& layer = vesk_.layers.play;
    const Image photo = file ? layer.addImage(*file, from, kSize) : Image();
    const Image picture = photo ? photo : layer.addImage("images/defaultpic.png", from, kSize);
    picture.setMask(fmt::format("images/masks/iconmask{}.png", mask));
    flying_.launch(picture, {flying_.drawVelocity(), kFade});
    return static_cast<bool>(photo);
}

}  // namespace quimbly::live
