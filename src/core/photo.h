#pragma once

#include "engine/engine.h"

namespace quimbly {

/// The middle of a picture from the camera: it is scaled until its shorter side is `scaledSide` units, and
/// a square of `keptSide` units is captured, at the screen's resolution.
inline PictureRef cropPhoto(Engine& engine, PictureRef taken, double scaledSide, double keptSide) {
    const Point centre = engine.stage.bounds().centre();
    const Size pixels = taken->size();
    const double scale = scaledSide / std::min(pixels.width, pixels.height);

    const Image placed =
        engine.overlay.addPicture(std::move(taken), centre, {pixels.width * scale, pixels.height * scale});
    PictureRef photo = placed.capture(Box::around(centre, square(keptSide)));
    placed.remove();
    return photo;
}

}  // namespace quimbly
