#pragma once

#include <deque>

#include "engine/device/dialogs.h"
#include "engine/util/lifetime.h"

namespace quimbly {

class AlertCard;
class PhoneWindow;
class QtKeyboard;

/// Shows alerts inside the window, one at a time.
class AlertQueue final : public Dialogs {
public:
    AlertQueue(PhoneWindow& window, QtKeyboard& keyboard);
    ~AlertQueue() override;

    void show(Alert alert, AlertHandler answered) override;

private:
    struct Waiting {
        Alert alert;
        AlertHandler answered;
    };

    void openFirst();
    void layOut();
    void answer(int button);

    PhoneWindow& window_;
    QtKeyboard& keyboard_;
    /// The first is on the screen.
    std::deque<Waiting> waiting_;
    AlertCard* card_ = nullptr;
    Lifetime lifetime_;
};

}  // namespace quimbly
