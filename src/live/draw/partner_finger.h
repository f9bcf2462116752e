#pragma once

#include "live/vesk.h"

namespace quimbly::live {

/// Follows the partner's latest finger. One that is not heard of any more fades away.
class PartnerFinger {
public:
    explicit PartnerFinger(Vesk& vesk) : vesk_(vesk) {}

    void down(const Element& element);
    void move(const Element& element);
    /// Also for a press that was cancelled, as when the camera took over the partner's screen.
    void up(const Element& element);

    /// The finger as the own one can meet it: an empty handle while the partner has none down, or while the
    /// one that is down has faded out of sight.
    DisplayObject touchable() const { return finger_.alpha() > 0 ? DisplayObject(finger_) : DisplayObject(); }

private:
    Vesk& vesk_;
    Image finger_;
    std::string id_;
    /// Where the finger was last reported; its picture may still be gliding there.
    Point place_;
};

}  // namespace quimbly::live
