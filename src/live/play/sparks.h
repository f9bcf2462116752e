#pragma once

#include "live/vesk.h"

namespace quimbly::live {

/// Where two fingers meet, the phone trembles and sparks in both colours jump up.
class Sparks {
public:
    explicit Sparks(Vesk& vesk) : vesk_(vesk) {}

    void burst(Point at);
    void step();

private:
    struct Spark {
        Circle circle;
        Point velocity;
    };

    Vesk& vesk_;
    std::vector<Spark> sparks_;
};

}  // namespace quimbly::live
