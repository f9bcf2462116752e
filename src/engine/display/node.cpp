/*
 * Computes the box a shape covers in its own coordinates, and the transform, alpha and clip that
 * pass from parent to child.
 */
#include "engine/display/node.h"

namespace quimbly {

Box Node::extent() const {
    if (const auto* image = std::get_if<ImageShape>(&shape)) return Box::around({}, image->size);
    if (const auto* rect = std::get_if<RectShape>(&shape)) return Box::around({}, rect->size);
    if (const auto* circle = std::get_if<CircleShape>(&shape))
        return Box::around({}, square(2 * circle->radius));
    if (const auto* text = std::get_if<TextShape>(&shape)) {
        const double half = text->extent.width / 2;
        // A width of 100 gives a centre of 50 when left-aligned, so the box runs from 0 to 100,
        // and of -50 when right-aligned.
        const double centre = text->align == Align::Left ? half : text->align == Align::Right ? -half : 0;
        return Box::around({centre, 0}, text->extent);
    }
    return {};
}

Placement Placement::enter(const Node& node) const {
    Placement inner{transform * node.toParent(), alpha * node.alpha, clip};
    if (const auto* group = std::get_if<GroupShape>(&node.shape); group && group->clip) {
        const Box own = inner.transform(*group->clip);
        // Nested clips intersect, so a child group can narrow the visible area but not widen it.
        inner.clip = clip ? clip->intersected(own) : own;
    }
    return inner;
}

}  // namespace quimbly
