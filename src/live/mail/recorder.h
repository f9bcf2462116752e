#pragma once

#include "live/mail/veskmail.h"
#include "live/vesk.h"

namespace quimbly::live {

/// Keeps the own elements with their times, against a budget that it shows as a large faint number.
class Recorder {
public:
    explicit Recorder(Vesk& vesk) : vesk_(vesk) {}

    void recordVesk();
    /// Ends the recording and, if it holds anything, asks whether to send it.
    void stopRecord();
    /// The partner has turned up after all, so there is nothing to leave for them.
    void dropRecording();

private:
    /// The budget is kept in fifths, the cost of a finger element, so that it runs out exactly.
    static constexpr int kFifths = 5;

    void record(const Element& element);
    void charge(Action action);
    void showBudget() const;

    Vesk& vesk_;
    std::vector<Veskmail::Copy> copies_;
    int budget_ = 150 * kFifths;
    Text counter_;
};

}  // namespace quimbly::live
