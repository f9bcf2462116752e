#pragma once

#include "live/play/flying_items.h"

namespace quimbly::live {

/// Plays the snippet that either side has chosen last, under a popup from which it can be kept.
class SnippetPlayer {
public:
    /// Where a snippet's files are.
    enum class Origin { Download, Favourite };

    SnippetPlayer(Vesk& vesk, FlyingItems& flying) : vesk_(vesk), flying_(flying) {}
    ~SnippetPlayer() { vesk_.app.device.audio.stop(tbPlayChannel); }

    /// The user's own choice, which the other side hears too.
    void newveskbeat(const TbFavEntry& snippet, Origin origin);
    /// Downloads the other side's choice, and plays it once it is all there.
    void newremoteveskbeat(const Element& element);

private:
    void play(const TbFavEntry& snippet, Origin origin);
    void tbPopup(const TbFavEntry& snippet, const File& cover, Origin origin);
    void offerToKeep(const TbFavEntry& snippet, const DisplayObject& button, const Text& label);

    Vesk& vesk_;
    FlyingItems& flying_;
    Timer end_;
    /// Of the received snippet being downloaded; a newer one takes over.
    Lifetime download_;
};

}  // namespace quimbly::live
