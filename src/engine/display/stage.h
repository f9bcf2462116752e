#pragma once

#include "engine/display/animator.h"
#include "engine/display/group.h"
#include "engine/display/input.h"
#include "engine/display/picture_store.h"

namespace quimbly {

/// The root of the display tree: a white screen of a fixed size in content units.
class Stage {
public:
    Stage(Graphics& graphics, Files& files, Size size)
        : graphics_(graphics),
          pictures_(graphics, files),
          size_(size),
          root_(std::make_shared<Node>(Node{.stage = this})),
          input_(root_) {}
    ~Stage() { detach(*root_); }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    Box bounds() const { return {0, 0, size_.width, size_.height}; }
    Group root() const { return Group(root_); }
    const Node& tree() const { return *root_; }

    /// Rises with every change, so that a device paints nothing while nothing changes.
    uint64_t revision() const { return revision_; }
    void markChanged() { ++revision_; }

    Graphics& graphics() { return graphics_; }
    PictureStore& pictures() { return pictures_; }
    Animator& animator() { return animator_; }
    Input& input() { return input_; }

    uint64_t newId() { return ++lastId_; }
    /// Marks a node and all under it as removed, for whoever still holds one of them.
    static void detach(Node& node) {
        node.stage = nullptr;
        node.parent = nullptr;
        for (const auto& child : node.children) detach(*child);
    }

private:
    Graphics& graphics_;
    PictureStore pictures_;
    Size size_;
    uint64_t revision_ = 0;
    uint64_t lastId_ = 0;
    std::shared_ptr<Node> root_;
    Animator animator_;
    Input input_;
};

}  // namespace quimbly
