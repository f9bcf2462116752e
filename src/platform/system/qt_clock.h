/*
 * Declares a clock whose uptime counts from its own construction and does not follow changes to
 * the calendar time, with room for one pending alarm.
 */
#pragma once

#include <QTimer>

#include "engine/device/clock.h"

namespace quimbly {

class QtClock final : public Clock {
public:
    QtClock();

    Uptime uptime() const override;
    UnixTime secondsSince1970() const override;
    void setAlarm(Uptime when, Callback wake) override;

private:
    void arm();

    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    QTimer timer_;
    Uptime when_{};
    Callback wake_;
};

}  // namespace quimbly
