/*
 * Takes a photo for the chosen mask, crops it to a small square, and shows and sends it. The JPEG
 * is written to a file for the user's own view, and uploaded once for each recipient. Each reply
 * that arrives while the visit and its audience last is turned into elements on the channel;
 * otherwise the stored copy is deleted.
 */
#include "live/photo/photo_menu.h"

#include "engine/util/json.h"

namespace quimbly::live {
namespace {

/// The picture's shorter side is scaled to the first, and a square of the second is cut from its middle.
constexpr double kShorterSide = 110, kCropSide = 100;
constexpr double kJpegQuality = 0.9;

}  // namespace

PhotoMenu::PhotoMenu(Vesk& vesk, Menus& menus, Photos& photos) : vesk_(vesk), menus_(menus), photos_(photos) {
    menus.plugIn(Tool::Photo, {.build = [this](const Group& contents) { build(contents); }});
}

void PhotoMenu::build(const Group& contents) {
    contents.addText(vesk_.app.tr(text::tLMaskPic), {vesk_.dim.xB / 2, 18}, {.size = 12});
    for (int mask = 1; mask <= Palettes::masknr; ++mask) {
        // Masks count from 1, here and in what is sent, while the palette counts from 0.
        const PaletteItem& item = vesk_.palettes.maskicons[mask - 1];
        onItemPress(contents.addImage(item.image, item.centre, square(1.5 * Palettes::iconsize)),
                    [this, mask] { choosePhotoMask(mask); });
    }
}

void PhotoMenu::choosePhotoMask(int mask) {
    vesk_.indicate(Indicator::Camera);
    vesk_.app.playButtonSound();
    menus_.closeMenus();
    // The guard drops a picture that comes after the visit has ended.
    vesk_.app.device.camera.takePhoto(vesk_.visit.guard([this, mask](const PictureRef& picture) {
        doPicture(picture, mask);
        menus_.closeMenus();
    }));
}

void PhotoMenu::doPicture(const PictureRef& picture, int mask) {
    const File file = photos_.newFile();
    // A missing picture, a failed encoding and a failed write all end the same way: the camera
    // indicator is closed, and nothing is shown or uploaded. An empty JPEG is never written.
    const std::string jpeg = picture ? crop(picture) : "";
    if (jpeg.empty() || !vesk_.app.device.files.write(file, jpeg))
        return vesk_.indicate(Indicator::CameraClosed);
    if (!vesk_.hasAudience()) return photos_.showOwnPhoto(file, mask);
    // The upload does not wait for the animation; the user's own photo does, and appears when it
    // is over.
    animateSending([this, file, mask] { photos_.showOwnPhoto(file, mask); });
    upload(file.name, jpeg, mask);
}

std::string PhotoMenu::crop(const PictureRef& picture) const {
    const Group& layer = vesk_.layers.photoCapture;
    const Point centre = vesk_.dim.screen().centre();
    const Size size = picture->size();
    // A picture of 400 by 300 becomes about 147 by 110, and the square of 100 leaves 5 over at the
    // top and bottom. As the shorter side stays above the crop, the square never reaches past the
    // picture.
    const double scale = kShorterSide / std::min(size.width, size.height);
    layer.addPicture(picture, centre, {size.width * scale, size.height * scale});
    const PictureRef photo = layer.capture(Box::around(centre, square(kCropSide)));
    // The picture was put on a layer just to be captured, and would otherwise stay there.
    layer.clear();
    return vesk_.app.device.graphics.encodeJpeg(*photo, photo->size(), kJpegQuality);
}

void PhotoMenu::animateSending(Callback done) const {
    // The group is captured by value, so the animation can remove its own overlay at the end.
    // Until then the dark rectangle keeps input from what lies beneath.
    const Group overlay = vesk_.layers.photoOverlay.addGroup();
    overlay.addRect(vesk_.dim.screen(), {.fill = kBlack, .alpha = 0.5}).swallowInput();
    overlay.addImage("images/indcamera.png", vesk_.dim.screen().centre(), square(300))
        .animate({.time = 2500ms, .alpha = 0, .scale = 0.05, .onComplete = [overlay, done = std::move(done)] {
                      overlay.remove();
                      done();
                  }});
    vesk_.visit.after(500ms, [this] { vesk_.playSound("sounds/whoosh.mp3"); });
}

/// Whoever has seen a photo deletes it, so every recipient needs a stored copy of their own.
void PhotoMenu::upload(const std::string& name, const std::string& jpeg, int mask) {
    // A reply may come after the screen has gone, and must then still see to the stored copy.
    const auto replied = vesk_.app.user.guard([this, &app = vesk_.app, visit = vesk_.visit.token(), mask,
                                               replies = std::make_shared<int>()](const CloudReply& reply) {
        const std::string stored = boundedText(member(reply.body, "name"), kLongestText);
        // The token is tested first because the vesk may be gone by then; the way past this line
        // uses the separately captured app alone. The counter is shared by all copies and goes up
        // only for replies that are passed on.
        if (!visit.expired() && vesk_.hasAudience()) return passOn(reply, mask, stored, ++*replies);
        // Nobody will be shown this copy, so nobody else would ever delete it.
        if (isId(stored)) app.cloud.run("deletepic", {{"filename", stored}});
    });
    // Three recipients mean three uploads of the same bytes, each with a reply of its own.
    for (size_t copy = 0; copy < vesk_.recipients.size(); ++copy)
        vesk_.app.cloud.uploadJpeg(name, jpeg, replied);
}

void PhotoMenu::passOn(const CloudReply& reply, int mask, const std::string& stored, int replies) {
    // In this mode the first reply passed on is addressed to "1" and the second to "2", by order
    // of arrival and not of upload. Otherwise the address is "0".
    const std::string addressee = numberText(vesk_.handoff.tmgModeOnTM ? replies : 0);
    // This goes out even if the reply has no url, so a failed upload still closes the partner's
    // camera indicator.
    vesk_.appendElement({.id = toCode(Indicator::CameraClosed), .y = addressee, .action = Action::Indicator});
    if (const std::string url = boundedText(member(reply.body, "url"), kLongestUrl); !url.empty()) {
        vesk_.appendElement({url, numberText(mask), addressee, Action::Photo, stored});
    }
    // Flushing comes last, so that the indicator and the photo are both in the batch.
    vesk_.channel.flushBatch();
}

}  // namespace quimbly::live
