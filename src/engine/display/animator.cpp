/*
 * Each step counts one frame for the running sprites and transitions, writes new values straight
 * into their nodes, then calls the completions that are due and drops finished entries. Time is a
 * count of frames, not a clock reading. Nodes are held weakly, and an expired pointer marks an
 * entry for dropping: its node is gone, cancel reset it, or it completed.
 */
#include "engine/display/animator.h"

namespace quimbly {
namespace {

double millisOf(int frames) {
    return frames * 1000.0 / kFramesPerSecond;
}

/// Null once the node has been removed, also while a press under way still holds it.
std::shared_ptr<Node> onStage(const std::weak_ptr<Node>& node) {
    auto locked = node.lock();
    return locked && locked->stage ? locked : nullptr;
}

bool isShown(const Node& node) {
    return node.visible && (!node.parent || isShown(*node.parent));
}

}  // namespace

void Animator::start(const std::shared_ptr<Node>& node, Transition transition) {
    transitions_.push_back({node, std::move(transition)});
}

void Animator::cancel(const Node& node) {
    for (Running& transition : transitions_) {
        // The entry itself stays until step erases it, so a completion may call this while step is
        // still walking the list.
        if (transition.node.lock().get() == &node) transition.node.reset();
    }
}

void Animator::loop(const std::shared_ptr<Node>& sprite, Millis cycle) {
    sprites_.push_back({sprite, cycle});
}

bool Animator::step() {
    bool changed = false;
    for (Sprite& sprite : sprites_) changed |= advance(sprite);
    for (Running& transition : transitions_) changed |= advance(transition);

    // By index, because a completion may start further transitions.
    for (size_t i = 0; i < transitions_.size(); ++i) {
        // Taking the node out marks the entry as over. The stage is checked just before the call,
        // so a completion that removes or cancels another node also silences that node's
        // completion.
        if (!transitions_[i].complete || !onStage(std::exchange(transitions_[i].node, {}))) continue;
        // Moved to a local first, because a completion that calls start can make the vector grow
        // and relocate its entries.
        if (const Callback completed = std::move(transitions_[i].target.onComplete)) completed();
    }
    const auto over = [](const auto& animation) { return animation.node.expired(); };
    std::erase_if(transitions_, over);
    std::erase_if(sprites_, over);
    return changed;
}

bool Animator::advance(Running& transition) {
    const auto node = onStage(transition.node);
    const Transition& to = transition.target;
    // With a delay of 100 and a time of 500, the frame at 350 ms has an elapsed of 250 and a
    // progress of 0.5.
    const double elapsed = millisOf(++transition.frames) - static_cast<double>(to.delay.count());
    if (!node || elapsed < 0) return false;

    auto* const rect = std::get_if<RectShape>(&node->shape);
    if (!transition.from)
        transition.from = {node->position, node->alpha, node->scale.x, rect ? rect->size.width : 0};
    const Values& from = *transition.from;
    const auto time = static_cast<double>(to.time.count());
    // A time of 0 is complete at once, so the division below never sees it.
    transition.complete = elapsed >= time;
    const double progress = transition.complete ? 1 : elapsed / time;

    if (to.x) node->position.x = std::lerp(from.position.x, *to.x, progress);
    if (to.y) node->position.y = std::lerp(from.position.y, *to.y, progress);
    if (to.alpha) node->alpha = std::lerp(from.alpha, *to.alpha, progress);
    if (to.scale) node->scale.x = node->scale.y = std::lerp(from.scale, *to.scale, progress);
    if (to.width && rect) rect->size.width = std::lerp(from.width, *to.width, progress);
    return isShown(*node);
}

bool Animator::advance(Sprite& sprite) {
    const auto node = onStage(sprite.node);
    if (!node) return false;
    auto& image = std::get<ImageShape>(node->shape);
    const double cycles = millisOf(++sprite.frames) / static_cast<double>(sprite.cycle.count());
    // With 4 frames and a cycle of 1000 ms, 600 ms gives 2.4, so frame 2; 1300 ms gives 5.2, and 5
    // wraps to 1.
    const int frame = static_cast<int>(cycles * image.frames) % image.frames;
    return std::exchange(image.frame, frame) != frame && isShown(*node);
}

}  // namespace quimbly
