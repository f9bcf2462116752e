/*
 * Turns finger and wheel events into listener calls on the nodes under a point. A press lives in
 * finger_ from begin to finish; moves are only parked there, and reach listeners through
 * deliverPendingMove or just before a later Stationary, Ended or Cancelled. Since a listener may
 * disable input and so clear finger_, the code tests it again after calling out.
 */
#include "engine/display/input.h"

#include <utility>

namespace quimbly {
namespace {

using Phase = Press::Phase;

constexpr double kTapRadius = 10;

// Rounds to quarter units, so that tiny jitter counts as no move: 10.2 and 10.3 both become 10.25.
Point inQuarters(Point p) {
    return {std::round(p.x * 4) / 4, std::round(p.y * 4) / 4};
}

/// Appends what lies under `point`, topmost first and every group after its children.
void collect(const std::shared_ptr<Node>& node, const Placement& parent, Point point,
             std::vector<std::shared_ptr<Node>>& hits) {
    const Placement placement = parent.enter(*node);
    if (!node->visible || (placement.clip && !placement.clip->contains(point))) return;

    if (std::holds_alternative<GroupShape>(node->shape)) {
        const size_t before = hits.size();
        for (auto child = node->children.rbegin(); child != node->children.rend(); ++child) {
            collect(*child, placement, point, hits);
        }
        // A group counts as hit only through a child, so its empty areas let the event pass.
        if (hits.size() > before) hits.push_back(node);
    } else if ((placement.alpha > 0 || node->hitTestable) &&
               placement.transform(node->extent()).contains(point)) {
        hits.push_back(node);
    }
}

/// Calls a copy of the listener, which is then free to replace itself.
template <class Listener, class Event>
bool consumes(const Node& node, Listener Node::*listener, const Event& event) {
    return node.stage && node.*listener && Listener(node.*listener)(event);
}

}  // namespace

void Input::press(Phase phase, Point position) {
    position = inQuarters(position);
    if (phase == Phase::Began) return begin(position);
    if (!finger_) return;
    if (phase == Phase::Moved) {
        finger_->pendingMove = position;
        return;
    }
    deliverPendingMove();
    if (phase == Phase::Stationary) return deliver(phase, position);
    finish(phase, position);
}

void Input::wheel(Point position, Point distance) {
    if (!enabled_ || finger_) return;
    for (const auto& node : nodesAt(position)) {
        if (consumes(*node, &Node::onWheel, distance)) return;
    }
}

void Input::deliverPendingMove() {
    if (!finger_) return;
    const auto position = std::exchange(finger_->pendingMove, std::nullopt);
    if (position && *position != finger_->latest.position) deliver(Phase::Moved, *position);
}

void Input::setFocus(std::weak_ptr<Node> node) {
    if (finger_) finger_->focus = std::move(node);
}

void Input::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) finger_.reset();
}

void Input::begin(Point position) {
    // A second Began cancels the press under way first; its listeners may disable input, which is
    // why enabled_ is tested after this.
    if (finger_) finish(Phase::Cancelled, finger_->latest.position);
    if (!enabled_) return;
    finger_ =
        Finger{.latest = {Phase::Began, ++lastId_, position, position}, .tapTargets = nodesAt(position)};
    std::erase_if(finger_->tapTargets, [](const auto& node) { return !node->onTap; });
    deliver(Phase::Began, position);
}

void Input::finish(Phase phase, Point position) {
    deliver(phase, position);
    // Taken out before the taps, so tap listeners run with no press under way; it is empty if a
    // listener disabled input during the delivery.
    const auto lifted = std::exchange(finger_, std::nullopt);
    if (!lifted || phase != Phase::Ended) return;
    for (const auto& node : lifted->tapTargets) {
        // A cover that the press itself removed still keeps the tap from what lay beneath it.
        if (!node->stage || !enabled_ || consumes(*node, &Node::onTap, position)) return;
    }
}

void Input::deliver(Phase phase, Point position) {
    if (!finger_) return;
    finger_->latest.phase = phase;
    finger_->latest.position = position;
    // A copy, because a listener may clear finger_ while it still reads the press.
    const Press press = finger_->latest;
    // Exactly 10 units away still leaves a tap; once beyond, coming back does not restore it.
    if (distance(position, press.start) > kTapRadius) finger_->tapTargets.clear();

    // A focused node gets the press alone, whether it consumes it or not; once it is gone, the hit
    // test takes over again.
    if (const auto focus = finger_->focus.lock(); focus && focus->stage) {
        consumes(*focus, &Node::onPress, press);
        return;
    }
    for (const auto& node : nodesAt(position)) {
        if (!finger_ || consumes(*node, &Node::onPress, press)) return;
    }
}

Input::Nodes Input::nodesAt(Point position) const {
    Nodes hits;
    collect(root_, {}, position, hits);
    return hits;
}

}  // namespace quimbly
