#pragma once

#include "live/play/flying_items.h"

namespace quimbly::live {

/// Photos in flight, cut to the shape of a mask: the user's own, and those that are fetched from the store.
class Photos {
public:
    Photos(Vesk& vesk, FlyingItems& flying) : vesk_(vesk), flying_(flying) {}

    /// A name in the temporary folder that no other photo has.
    File newFile();
    void showOwnPhoto(const File& file, int mask);
    void showReceivedPhoto(const Element& element);

private:
    /// Returns whether the file was a picture; the default one flies in place of any other.
    bool fly(const std::optional<File>& file, int mask, Point from);

    Vesk& vesk_;
    FlyingItems& flying_;
    Millis lastStamp_ = 0ms;
};

}  // namespace quimbly::live
