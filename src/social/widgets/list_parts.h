#pragma once

// What the screens with a list have in common.

#include "core/context.h"
#include "engine/widgets/list_view.h"

namespace quimbly::social {

inline constexpr Scroller::Physics kListPhysics{.friction = 0.98, .maxVelocity = 2.5};

/// The faint fingerprint that shows through a list.
inline void addBackdrop(const Group& view, const Dim& dim) {
    view.addImage("images/finger800x1200.png", dim.screen().centre(), {dim.xB / 2, 0.75 * dim.xB})
        .setAlpha(0.5);
}

/// The change of screen that a swipe makes.
inline void swipeTo(Context& app, std::string_view name, RowEvent::Kind swipe) {
    app.gotoScene(name, swipe == RowEvent::Kind::SwipeLeft ? Effect::SlideLeft : Effect::SlideRight, 150ms);
}

}  // namespace quimbly::social
