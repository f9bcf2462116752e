#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/device/files.h"
#include "engine/util/geometry.h"

namespace quimbly {

struct Node;
struct TextShape;

/// A decoded picture, which no longer depends on its file. Only the device knows what is in it.
class Picture {
public:
    virtual ~Picture() = default;
    /// In pixels; for a resource, those of its plain version, also when the "@2x" one was loaded.
    virtual Size size() const = 0;
};

using PictureRef = std::shared_ptr<const Picture>;

class Graphics {
public:
    virtual ~Graphics() = default;

    /// One of the app's resources, decoded at once. Null for one that is missing or is no picture.
    virtual PictureRef load(const File& file) = 0;
    /// A picture from outside the app, read from `file`. What it costs to decode is chosen by whoever made
    /// it, so that is done away from the frames. `done` is called once, later, on the app's thread: with null
    /// when the bytes are no picture, or one that would take too much work or memory.
    virtual void decode(const File& file, std::string bytes, std::function<void(PictureRef)> done) = 0;
    /// The extent of the text as it will be painted, in content units.
    virtual Size measure(const TextShape& text) = 0;
    /// What `node` and its children show in `region` of the screen, on white, at the screen's resolution.
    virtual PictureRef capture(const Node& node, Box region) = 0;
    /// The picture as the bytes of a JPEG of `pixels`; `quality` runs from 0 to 1.
    virtual std::string encodeJpeg(const Picture& picture, Size pixels, double quality) = 0;
};

}  // namespace quimbly
