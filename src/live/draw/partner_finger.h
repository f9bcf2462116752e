#pragma once

#include "live/vesk.h"

namespace quimbly::live {

/// Follows the partner's latest finger. One that is not heard of any more fades away.
class PartnerFinger {
public:
    explicit PartnerFinger(Vesk& vesk) : vesk_(vesk) {}

    void down(const Element& element);
    void move(const Element& element);
    void up(const Element& element);

    /// An empty handle while the partner has no finger down.
    const DisplayObject& image() const { return finger_; }

private:
    Vesk& vesk_;
    Image finger_;
    std::string id_;
    /// Where the finger was last reported; its picture may still be gliding there.
    Point place_;
};

}  // namespace quimbly::live
