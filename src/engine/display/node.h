#pragma once

// The display tree as plain data. The app changes it through the handles of objects.h; a device reads it.

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/device/graphics.h"
#include "engine/display/press.h"
#include "engine/util/colour.h"

namespace quimbly {

class Stage;

struct GroupShape {
    /// In the group's own coordinates; nothing outside it is shown or pressed.
    std::optional<Box> clip;
};

/// A group of lines and nothing else, none of them moved, scaled or faded. Lines are added on top, grow at
/// their end, or are removed, so a painter can keep them in one bitmap.
struct SketchShape {};

/// Shows a picture where the mask is white and hides it where the mask is black or does not reach.
struct Mask {
    PictureRef picture;
    /// Where the mask lies, in the masked image's own coordinates.
    Box box;
};

struct ImageShape {
    PictureRef picture;
    Size size;
    /// A sheet holds several frames side by side.
    int frames = 1;
    int frame = 0;
    std::optional<Mask> mask;
};

struct Outline {
    Colour colour = kClear;
    double width = 0;
};

struct RectShape {
    Size size;
    Colour fill;
    Outline outline;
    double cornerRadius = 0;
};

struct CircleShape {
    double radius = 0;
    Colour fill;
    Outline outline;
};

/// With round ends and joins. A line of one point shows nothing.
struct LineShape {
    std::vector<Point> points;
    Colour colour;
    double width = 1;
};

enum class Font { Light, Medium };
enum class Align { Left, Centre, Right };

struct TextShape {
    std::string text;
    Font font = Font::Light;
    double fontSize = 16;
    Colour colour;
    Align align = Align::Centre;
    /// Lines wrap at this width, within a word if need be; with 0 they break at line feeds only.
    double wrapWidth = 0;
    /// As the device measured it.
    Size extent;
};

using Shape = std::variant<GroupShape, SketchShape, ImageShape, RectShape, CircleShape, LineShape, TextShape>;

struct Node {
    /// Never reused on one stage.
    uint64_t id = 0;
    Shape shape;

    Point position;
    Point scale{1, 1};
    double rotation = 0;  ///< degrees, clockwise
    double alpha = 1;
    bool visible = true;
    /// Takes presses even while it cannot be seen.
    bool hitTestable = false;

    PressListener onPress;
    TapListener onTap;
    WheelListener onWheel;

    /// Null once the node has been removed.
    Stage* stage = nullptr;
    Node* parent = nullptr;
    /// From the bottom up.
    std::vector<std::shared_ptr<Node>> children;

    Transform toParent() const { return Transform::of(position, rotation, scale); }
    Transform toScreen() const { return parent ? parent->toScreen() * toParent() : toParent(); }

    /// What the shape covers in its own coordinates: centred on the origin, except that a text's origin is
    /// at the side it is aligned to. Empty for groups and lines.
    Box extent() const;
};

/// Where and how a node ends up on the screen.
struct Placement {
    Transform transform;
    double alpha = 1;
    std::optional<Box> clip;

    Placement enter(const Node& node) const;
};

/// Calls `visit(node, placement)` for everything under `node` that can be seen, from the bottom up. Groups
/// are entered; a sketch is visited as a whole.
template <class Visitor>
void forEachVisible(const Node& node, const Placement& parent, Visitor&& visit) {
    if (!node.visible || node.alpha <= 0) return;
    const Placement placement = parent.enter(node);
    if (!std::holds_alternative<GroupShape>(node.shape)) return visit(node, placement);
    for (const auto& child : node.children) forEachVisible(*child, placement, visit);
}

}  // namespace quimbly
