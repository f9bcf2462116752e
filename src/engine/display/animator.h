#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/display/node.h"
#include "engine/util/lifetime.h"
#include "engine/util/time.h"

namespace quimbly {

/// A steady change of the named properties from what they are when the delay has passed.
struct Transition {
    Millis time = 0ms;
    Millis delay = 0ms;
    std::optional<double> x, y, alpha, scale;
    /// Of a rectangle.
    std::optional<double> width;
    /// Not called when the object is removed, or its transitions are cancelled, first.
    Callback onComplete;
};

/// Moves transitions and sprites on, one frame at a time.
class Animator {
public:
    void start(const std::shared_ptr<Node>& node, Transition transition);
    void cancel(const Node& node);
    void loop(const std::shared_ptr<Node>& sprite, Millis cycle);

    /// Returns whether anything changed that is not hidden.
    bool step();

private:
    struct Values {
        Point position;
        double alpha, scale, width;
    };
    struct Running {
        std::weak_ptr<Node> node;
        Transition target;
        std::optional<Values> from;
        int frames = 0;
        bool complete = false;
    };
    struct Sprite {
        std::weak_ptr<Node> node;
        Millis cycle;
        int frames = 0;
    };

    static bool advance(Running& transition);
    static bool advance(Sprite& sprite);

    std::vector<Running> transitions_;
    std::vector<Sprite> sprites_;
};

}  // namespace quimbly
