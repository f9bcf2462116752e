/*
 * Turns calls on handles into nodes of the display tree: an add function builds a shape, addChild
 * appends it to the parent's children, and the new node comes back wrapped in a handle. A null
 * parent gives a null child and so an empty handle. Resource pictures are loaded on the spot,
 * other files go through the stage's pictures(), and sprites are also handed to its animator.
 */
#include "engine/display/group.h"

#include "engine/display/stage.h"

namespace quimbly {
namespace {

constexpr int kFramesPerSheet = 4;

std::shared_ptr<Node> addChild(Node* parent, Shape shape, Point position = {}, double alpha = 1) {
    if (!parent) return nullptr;
    // The parent's list shares ownership of the child, while the child points back with plain
    // pointers. Its id and stage come from the parent, which must therefore have a stage itself.
    return parent->children.emplace_back(std::make_shared<Node>(Node{.id = parent->stage->newId(),
                                                                     .shape = std::move(shape),
                                                                     .position = position,
                                                                     .alpha = alpha,
                                                                     .stage = parent->stage,
                                                                     .parent = parent}));
}

void removeChildren(Node* parent) {
    if (!parent) return;
    // The list is emptied before the first detach, and the exchanged copy keeps the children alive
    // until the loop ends.
    for (const auto& child : std::exchange(parent->children, {})) Stage::detach(*child);
}

PictureRef loadFor(const Node* parent, const File& file) {
    return parent ? parent->stage->graphics().load(file) : nullptr;
}

}  // namespace

Line Sketch::addLine(std::vector<Point> points, Colour colour, double width) const {
    return Line(addChild(edit(), LineShape{std::move(points), colour, width}));
}

void Sketch::clear() const {
    removeChildren(edit());
}

Group Group::addGroup(Point origin) const {
    return Group(addChild(edit(), GroupShape{}, origin));
}

Sketch Group::addSketch() const {
    return Sketch(addChild(edit(), SketchShape{}));
}

Image Group::addImage(const File& file, Point centre, Size size, Callback shown) const {
    if (file.folder == Folder::Resources) {
        const Image image = addPicture(loadFor(node(), file), centre, size);
        // For a resource, shown runs before the caller has received the returned image.
        if (image && shown) shown();
        return image;
    }
    // The node joins the group now, without a picture, so its place among the children does not
    // depend on when decoding ends.
    const auto image = addChild(edit(), ImageShape{nullptr, size}, centre);
    if (image) image->stage->pictures().show(file, image, std::move(shown));
    return Image(image);
}

Image Group::addPicture(PictureRef picture, Point centre, Size size) const {
    return picture ? Image(addChild(edit(), ImageShape{std::move(picture), size}, centre)) : Image();
}

Image Group::addSprite(const File& sheet, Point centre, Size size, Millis cycle) const {
    PictureRef picture = loadFor(node(), sheet);
    // loadFor also gives null for a null parent, so this return covers an empty group as well as a
    // sheet that cannot be loaded.
    if (!picture) return {};
    const auto sprite = addChild(edit(), ImageShape{std::move(picture), size, kFramesPerSheet}, centre);
    sprite->stage->animator().loop(sprite, cycle);
    return Image(sprite);
}

Rect Group::addRect(Box box, const Paint& paint) const {
    // A box from 10 to 50 across becomes a width of 40 centred on 30.
    return Rect(addChild(edit(), RectShape{box.size(), paint.fill, paint.outline, paint.cornerRadius},
                         box.centre(), paint.alpha));
}

Rect Group::addHitArea(Box box) const {
    const auto area = addChild(edit(), RectShape{box.size(), kClear}, box.centre(), 0);
    if (area) area->hitTestable = true;
    return Rect(area);
}

Circle Group::addCircle(Point centre, double radius, const Paint& paint) const {
    return Circle(addChild(edit(), CircleShape{radius, paint.fill, paint.outline}, centre, paint.alpha));
}

Text Group::addText(std::string_view text, Point position, const TextStyle& style) const {
    const Text added(addChild(
        edit(), TextShape{{}, style.font, style.size, style.colour, style.align, style.wrap}, position));
    added.setText(text);
    // The text's own height is passed along, so that the width is what limits it: with a fit of
    // 100, text of 150 by 20 must fit 100 by 20.
    if (style.fit > 0) added.shrinkToFit({style.fit, added.size().height});
    return added;
}

void Group::setClip(Box box) const {
    if (auto* group = editShape<GroupShape>()) group->clip = box;
}

void Group::clear() const {
    removeChildren(edit());
}

}  // namespace quimbly
