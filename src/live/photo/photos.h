#pragma once

#include "live/play/flying_items.h"

namespace quimbly::live {

/// Photos in flight, cut to the shape of a mask: the user's own, and those that are fetched from the store.
///
/// A photo's file lives only until it is on the screen, which keeps the decoded picture: whatever a partner
/// sends, the disk does not fill up.
class Photos {
public:
    Photos(Vesk& vesk, FlyingItems& flying) : vesk_(vesk), flying_(flying) {}
    /// Stops the fetches under way, and deletes what is left of this visit's photos and of earlier ones.
    ~Photos();
    Photos(const Photos&) = delete;
    Photos& operator=(const Photos&) = delete;

    /// A name in the temporary folder that no other photo has.
    File newFile();
    /// Also deletes the file.
    void showOwnPhoto(const File& file, int mask);
    void showReceivedPhoto(const Element& element);

private:
    /// Decodes the photo away from the frames, deletes its file, and hands on the picture, or null.
    void show(const File& file, std::function<void(const PictureRef&)> then);
    /// The default picture flies in place of a photo that is none.
    void fly(const PictureRef& photo, int mask, Point from);

    Vesk& vesk_;
    FlyingItems& flying_;
    Millis lastStamp_ = 0ms;
    std::map<int, Callback> fetching_;
    int lastFetch_ = 0;
};

}  // namespace quimbly::live
