#pragma once

#include "engine/display/objects.h"

namespace quimbly {

struct Paint {
    Colour fill = kClear;
    double alpha = 1;
    Outline outline;
    /// Of a rectangle.
    double cornerRadius = 0;
};

struct TextStyle {
    double size = 16;
    Colour colour = kBlack;
    Font font = Font::Light;
    /// Also says which side of the text lies at its position; vertically it is always centred.
    Align align = Align::Centre;
    /// Lines wrap at this width; with 0 they do not.
    double wrap = 0;
    /// The type is made smaller until the text is no wider than this; with 0 it is not.
    double fit = 0;
};

/// A layer of lines, which stays cheap to paint however many it holds.
class Sketch : public DisplayObject {
public:
    using DisplayObject::DisplayObject;
    Line addLine(std::vector<Point> points, Colour colour, double width) const;
    void clear() const;
};

/// Everything is added on top of what the group already holds, and placed by its centre.
class Group : public DisplayObject {
public:
    using DisplayObject::DisplayObject;

    Group addGroup(Point origin = {}) const;
    Sketch addSketch() const;

    /// One of the app's resources, at once; an empty handle when it cannot be shown. Any other file comes
    /// from outside: its image shows nothing until the picture has been decoded, which may be never, and
    /// `shown` (which may be empty) is called once it shows.
    Image addImage(const File& file, Point centre, Size size, Callback shown = {}) const;
    Image addPicture(PictureRef picture, Point centre, Size size) const;
    /// Loops through a sheet of four frames, once in every `cycle`.
    Image addSprite(const File& sheet, Point centre, Size size, Millis cycle) const;

    Rect addRect(Box box, const Paint& paint) const;
    /// A rectangle that shows nothing but takes presses.
    Rect addHitArea(Box box) const;
    Circle addCircle(Point centre, double radius, const Paint& paint) const;
    Text addText(std::string_view text, Point position, const TextStyle& style) const;

    void setClip(Box box) const;
    /// Removes all that the group holds.
    void clear() const;
};

}  // namespace quimbly
