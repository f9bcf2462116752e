#pragma once

#include "engine/widgets/list_view.h"

namespace quimbly::social {

/// Calls `refresh` when the list is let go beyond its top after a pull of more than 60 units.
inline void onPullToRefresh(ListView& list, Callback refresh) {
    list.onScroll = [refresh = std::move(refresh), start = 0.0,
                     armed = false](const ScrollEvent& event) mutable {
        using enum ScrollEvent::Kind;
        if (event.kind == Began) {
            start = event.contentPosition;
            armed = false;
        }
        if (event.kind == Moved && event.contentPosition > start + 60) armed = true;
        if (event.kind == TopLimit && std::exchange(armed, false)) refresh();
    };
}

}  // namespace quimbly::social
