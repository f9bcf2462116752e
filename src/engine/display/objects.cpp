/*
 * Carries out what callers ask of a handle by finding its node and changing it in place.
 * Operations go through node(), which gives null for a removed object and so turns the call into a
 * no-op or a default value. Changes that show raise the stage's revision, through edit()
 * beforehand or through change() when the value differs; listener changes do not.
 */
#include "engine/display/objects.h"

#include "engine/display/stage.h"
#include "engine/util/strings.h"

namespace quimbly {
namespace {

// Needs a node that has a parent; the callers test this first, and use the result without
// comparing it with end().
auto placeAmongSiblings(Node& node) {
    return std::ranges::find(node.parent->children, &node, &std::shared_ptr<Node>::get);
}

/// Screens set the same values again frame after frame, which must not cause any painting.
template <class Value>
void change(Node* node, Value Node::*property, Value value) {
    // exchange() stores the new value and returns the old one: setting alpha 1 over 1 leaves the
    // revision alone, 0.5 over 1 raises it.
    if (node && std::exchange(node->*property, value) != value) node->stage->markChanged();
}

}  // namespace

// The lock ends with this call, so the pointer is good only while something else, normally the
// tree, owns the node.
Node* DisplayObject::node() const {
    const auto locked = node_.lock();
    return locked && locked->stage ? locked.get() : nullptr;
}

Node* DisplayObject::edit() const {
    Node* const edited = node();
    if (edited) edited->stage->markChanged();
    return edited;
}

void DisplayObject::remove() const {
    Node* const n = edit();
    // The root has no parent and cannot be removed.
    if (!n || !n->parent) return;
    auto& siblings = n->parent->children;
    const auto place = placeAmongSiblings(*n);
    // Destroyed after the tree is whole again: its listeners may own things that use the tree as they go.
    const auto removed = std::move(*place);
    siblings.erase(place);
    // Clears stage throughout the subtree, so that handles to its descendants go dead too.
    Stage::detach(*removed);
}

void DisplayObject::toFront() const {
    if (Node* n = edit(); n && n->parent) {
        const auto place = placeAmongSiblings(*n);
        // Puts the node last, which is on top, and keeps the others in order: moving B in A B C D
        // gives A C D B.
        std::rotate(place, place + 1, n->parent->children.end());
    }
}

Point DisplayObject::position() const {
    const Node* n = node();
    return n ? n->position : Point{};
}

void DisplayObject::setPosition(Point position) const {
    change(node(), &Node::position, position);
}

double DisplayObject::alpha() const {
    const Node* n = node();
    return n ? n->alpha : 0;
}

void DisplayObject::setAlpha(double alpha) const {
    change(node(), &Node::alpha, alpha);
}

double DisplayObject::rotation() const {
    const Node* n = node();
    return n ? n->rotation : 0;
}

void DisplayObject::setRotation(double degrees) const {
    change(node(), &Node::rotation, degrees);
}

double DisplayObject::scale() const {
    const Node* n = node();
    return n ? n->scale.x : 1;
}

void DisplayObject::setScale(double scale) const {
    if (Node* n = edit()) n->scale = {scale, scale};
}

bool DisplayObject::visible() const {
    const Node* n = node();
    return n && n->visible;
}

void DisplayObject::setVisible(bool visible) const {
    change(node(), &Node::visible, visible);
}

Size DisplayObject::size() const {
    const Node* n = node();
    return n ? n->extent().size() : Size{};
}

void DisplayObject::animate(Transition transition) const {
    if (Node* n = node()) n->stage->animator().start(node_.lock(), std::move(transition));
}

void DisplayObject::cancelTransitions() const {
    if (Node* n = node()) n->stage->animator().cancel(*n);
}

void DisplayObject::onPress(PressListener listener) const {
    if (Node* n = node()) n->onPress = std::move(listener);
}

void DisplayObject::onTap(TapListener listener) const {
    if (Node* n = node()) n->onTap = std::move(listener);
}

void DisplayObject::onWheel(WheelListener listener) const {
    if (Node* n = node()) n->onWheel = std::move(listener);
}

void DisplayObject::onPressBegan(std::function<void(Point)> action) const {
    // Returns true in every phase, so objects beneath see neither the start nor the rest of the
    // press.
    onPress([action = std::move(action)](const Press& press) {
        if (press.began()) action(press.position);
        return true;
    });
}

void DisplayObject::swallowInput() const {
    const auto consume = [](const auto&) { return true; };
    onPress(consume);
    onTap(consume);
    onWheel(consume);
}

void DisplayObject::takeFocus() const {
    // Focus is stored with the current press: without one this does nothing, and it lapses when
    // the press ends.
    if (Node* n = node()) n->stage->input().setFocus(node_);
}

PictureRef DisplayObject::capture(Box region) const {
    const Node* n = node();
    return n ? n->stage->graphics().capture(*n, region) : nullptr;
}

void Image::setMask(const File& mask, Box box) const {
    if (auto* image = editShape<ImageShape>()) {
        if (auto picture = node()->stage->graphics().load(mask)) image->mask = {std::move(picture), box};
    }
}

void Rect::setFill(Colour colour) const {
    if (auto* rect = editShape<RectShape>()) rect->fill = colour;
}

void Rect::setSize(Size size) const {
    if (auto* rect = editShape<RectShape>()) rect->size = size;
}

void Line::append(Point point) const {
    if (auto* line = editShape<LineShape>()) line->points.push_back(point);
}

void Text::setText(std::string_view text) const {
    if (auto* shape = editShape<TextShape>()) {
        shape->text = validUtf8(text);
        // The size and the hit test read the stored extent, so it must be measured again whenever
        // the text changes.
        shape->extent = node()->stage->graphics().measure(*shape);
    }
}

void Text::setColour(Colour colour) const {
    if (auto* shape = editShape<TextShape>()) shape->colour = colour;
}

void Text::shrinkToFit(Size room) const {
    constexpr double kSmallestType = 6;
    auto* const shape = editShape<TextShape>();
    if (!shape) return;
    // The type size is tested before each step, so the last one may pass below the limit: from 16,
    // twenty steps end near 5.74. Text that still does not fit is left so.
    while ((shape->extent.width > room.width || shape->extent.height > room.height) &&
           shape->fontSize > kSmallestType) {
        shape->fontSize *= 0.95;
        shape->extent = node()->stage->graphics().measure(*shape);
    }
}

}  // namespace quimbly
