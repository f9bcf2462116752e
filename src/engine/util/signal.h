#pragma once

#include <functional>
#include <list>
#include <memory>

#include "engine/util/lifetime.h"

namespace quimbly {

/// An event with any number of listeners, each of which listens for as long as its owner lives.
template <class... Arguments>
class Signal {
public:
    void listen(const Lifetime& owner, std::function<void(Arguments...)> listener) {
        listeners_.push_back({owner.token(), std::move(listener)});
    }

    /// A listener that is added meanwhile first hears the next event.
    void raise(Arguments... arguments) {
        ++depth_;
        auto listener = listeners_.begin();
        for (size_t left = listeners_.size(); left > 0; --left, ++listener) {
            if (!listener->owner.expired()) listener->call(arguments...);
        }
        if (--depth_ == 0) listeners_.remove_if([](const Listener& l) { return l.owner.expired(); });
    }

private:
    struct Listener {
        std::weak_ptr<void> owner;
        std::function<void(Arguments...)> call;
    };

    std::list<Listener> listeners_;
    int depth_ = 0;
};

}  // namespace quimbly
