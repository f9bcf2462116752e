#pragma once

#include "live/play/flying_items.h"

namespace quimbly::live {

/// Plays the snippet that either side has chosen last, under a popup from which it can be kept.
///
/// A downloaded snippet's files last only while it plays, and what is left of any goes with the visit:
/// whatever a partner sends, the disk does not fill up.
class SnippetPlayer {
public:
    /// Where a snippet's files are.
    enum class Origin { Download, Favourite };

    SnippetPlayer(Vesk& vesk, FlyingItems& flying) : vesk_(vesk), flying_(flying) {}
    /// Stops the sound and the downloads, and deletes every downloaded snippet.
    ~SnippetPlayer();
    SnippetPlayer(const SnippetPlayer&) = delete;
    SnippetPlayer& operator=(const SnippetPlayer&) = delete;

    /// The user's own choice, which the other side hears too.
    void newveskbeat(const TbFavEntry& snippet, Origin origin);
    /// Downloads the other side's choice, and plays it once it is all there.
    void newremoteveskbeat(const Element& element);

private:
    void play(const TbFavEntry& snippet, Origin origin);
    /// Deletes the files of a downloaded snippet, unless they are those that play or are being fetched.
    void forget(const std::string& id);
    void stopFetching();
    void tbPopup(const TbFavEntry& snippet, const File& cover, Origin origin);
    void offerToKeep(const TbFavEntry& snippet, const DisplayObject& button, const Text& label);

    Vesk& vesk_;
    FlyingItems& flying_;
    Timer end_;
    /// The downloaded snippet that plays, if one does.
    std::optional<std::string> playing_;
    /// The received snippet being downloaded; a newer one takes over.
    std::string fetched_;
    Callback hangUp_;
    Lifetime download_;
};

}  // namespace quimbly::live
