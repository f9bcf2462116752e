/*
 * Tells the time and keeps one alarm on a single-shot timer; setting another replaces it. A timer
 * that ends too early is armed again.
 */
#include "platform/system/qt_clock.h"

#include <QDateTime>

namespace quimbly {

QtClock::QtClock() {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.callOnTimeout([this] {
        if (uptime() < when_) return arm();
        // Emptied before the call, because the callback may set the next alarm.
        std::exchange(wake_, nullptr)();
    });
}

Uptime QtClock::uptime() const {
    return std::chrono::duration_cast<Uptime>(std::chrono::steady_clock::now() - start_);
}

UnixTime QtClock::secondsSince1970() const {
    return QDateTime::currentSecsSinceEpoch();
}

void QtClock::setAlarm(Uptime when, Callback wake) {
    when_ = when;
    wake_ = std::move(wake);
    arm();
}

void QtClock::arm() {
    // Rounded up, so as not to wake a fraction of a millisecond early. A time gone by gives 0, and
    // a wait of three hours goes in steps of one.
    timer_.start(std::clamp<Millis>(std::chrono::ceil<Millis>(when_ - uptime()), 0ms, 1h));
}

}  // namespace quimbly
