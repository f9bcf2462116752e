#include "platform/window/alert_queue.h"

#include "platform/window/alert_card.h"
#include "platform/window/phone_window.h"
#include "platform/window/qt_keyboard.h"

namespace quimbly {

AlertQueue::AlertQueue(PhoneWindow& window, QtKeyboard& keyboard) : window_(window), keyboard_(keyboard) {
    window.zoomed.listen(lifetime_, [this] { layOut(); });
}

AlertQueue::~AlertQueue() {
    delete card_;
}

void AlertQueue::show(Alert alert, AlertHandler answered) {
    waiting_.push_back({std::move(alert), std::move(answered)});
    if (!card_) openFirst();
}

void AlertQueue::openFirst() {
    window_.cancelPress();
    keyboard_.setLent(true);
    card_ = new AlertCard(window_, waiting_.front().alert, [this](int button) { answer(button); });
    layOut();
    card_->show();
    card_->takeKeys();
}

void AlertQueue::layOut() {
    if (card_) card_->layOut(window_.contentRect(), window_.zoom());
}

void AlertQueue::answer(int button) {
    const AlertHandler answered = std::move(waiting_.front().answered);
    waiting_.pop_front();
    keyboard_.setLent(false);
    // Not deleted at once: one of its buttons is still being clicked.
    card_->hide();
    std::exchange(card_, nullptr)->deleteLater();
    if (!waiting_.empty()) openFirst();
    if (answered) answered(button);
}

}  // namespace quimbly
