#pragma once

// Handles to the objects of the display tree. They are cheap to copy and own nothing. A handle whose object
// has been removed, or that never had one, is safe to use and does nothing; listeners and transitions go
// with their object.

#include "engine/display/animator.h"
#include "engine/display/node.h"

namespace quimbly {

class DisplayObject {
public:
    DisplayObject() = default;
    explicit DisplayObject(std::weak_ptr<Node> node) : node_(std::move(node)) {}

    /// Whether the object is still on the stage.
    explicit operator bool() const { return node() != nullptr; }
    void remove() const;
    void toFront() const;

    /// In the parent's coordinates.
    Point position() const;
    void setPosition(Point position) const;
    double alpha() const;
    void setAlpha(double alpha) const;
    double rotation() const;
    void setRotation(double degrees) const;
    double scale() const;
    void setScale(double scale) const;
    bool visible() const;
    void setVisible(bool visible) const;
    /// Before scaling and rotation.
    Size size() const;

    void animate(Transition transition) const;
    void cancelTransitions() const;

    /// Each replaces the earlier listener. A group hears what falls on its children.
    void onPress(PressListener listener) const;
    void onTap(TapListener listener) const;
    void onWheel(WheelListener listener) const;
    /// Makes the object a button: it consumes every press, and acts when one begins.
    void onPressBegan(std::function<void(Point)> action) const;
    /// Consumes every press, tap and turn of the wheel.
    void swallowInput() const;
    /// Sends the rest of the current press to this object alone.
    void takeFocus() const;

    /// What this object shows in `region` of the screen.
    PictureRef capture(Box region) const;

protected:
    Node* node() const;
    /// The node, with the stage told that it must be painted again.
    Node* edit() const;

    template <class Kind>
    Kind* editShape() const {
        Node* const edited = edit();
        return edited ? std::get_if<Kind>(&edited->shape) : nullptr;
    }

private:
    std::weak_ptr<Node> node_;
};

class Image : public DisplayObject {
public:
    using DisplayObject::DisplayObject;
    /// Lays the mask over the whole image.
    void setMask(const File& mask) const { setMask(mask, Box::around({}, size())); }
    void setMask(const File& mask, Box box) const;
};

class Rect : public DisplayObject {
public:
    using DisplayObject::DisplayObject;
    void setFill(Colour colour) const;
    void setSize(Size size) const;
};

class Circle : public DisplayObject {
public:
    using DisplayObject::DisplayObject;
};

class Line : public DisplayObject {
public:
    using DisplayObject::DisplayObject;
    void append(Point point) const;
};

class Text : public DisplayObject {
public:
    using DisplayObject::DisplayObject;
    void setText(std::string_view text) const;
    void setColour(Colour colour) const;
    /// Makes the type smaller until the text fits.
    void shrinkToFit(Size room) const;
};

}  // namespace quimbly
