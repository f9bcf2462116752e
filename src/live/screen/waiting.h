#pragma once

#include "live/vesk.h"

namespace quimbly::live {

/// The wait for a partner who has not been heard yet: the overlay, the heartbeat, and the question what to do
/// when it takes too long.
class Waiting {
public:
    /// Starts waiting if a live vesk is wanted.
    explicit Waiting(Vesk& vesk);

    /// The partner has come, or the user leaves a veskmail instead.
    Signal<> ended;
    Signal<> cancelled;

    bool overlayShown() const { return static_cast<bool>(overlay_); }
    void step();

private:
    void beat();
    void showConnectMenu();
    void removeConnectMenu();
    void askAboutNoResponse();

    Vesk& vesk_;
    Group overlay_;
    int halfPulses_ = 0;
};

}  // namespace quimbly::live
