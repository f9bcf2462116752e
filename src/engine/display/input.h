#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/display/node.h"

namespace quimbly {

/// Hands the one finger that the screen follows to the display objects, from the topmost down.
class Input {
public:
    explicit Input(std::shared_ptr<Node> root) : root_(std::move(root)) {}

    /// From the device, in content units. Moves wait for the next frame, and only the last one counts.
    void press(Press::Phase phase, Point position);
    /// From the device: the content under `position` should move by `distance`.
    void wheel(Point position, Point distance);

    void deliverPendingMove();
    void setFocus(std::weak_ptr<Node> node);
    /// While disabled nothing is delivered, and a press under way is forgotten.
    void setEnabled(bool enabled);

private:
    using Nodes = std::vector<std::shared_ptr<Node>>;

    struct Finger {
        Press latest;
        std::optional<Point> pendingMove;
        std::weak_ptr<Node> focus;
        /// Who listened for taps under the finger when it came down; emptied once it has strayed.
        Nodes tapTargets;
    };

    void begin(Point position);
    void finish(Press::Phase phase, Point position);
    void deliver(Press::Phase phase, Point position);
    Nodes nodesAt(Point position) const;

    std::shared_ptr<Node> root_;
    std::optional<Finger> finger_;
    int lastId_ = 0;
    bool enabled_ = true;
};

}  // namespace quimbly
