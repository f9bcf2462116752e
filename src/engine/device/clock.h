#pragma once

#include "engine/util/lifetime.h"
#include "engine/util/time.h"

namespace quimbly {

class Clock {
public:
    virtual ~Clock() = default;

    virtual Uptime uptime() const = 0;
    /// The device's own idea of the date and time.
    virtual UnixTime secondsSince1970() const = 0;
    /// Calls `wake` once, from the event loop and not before `when`. Replaces the previous alarm.
    virtual void setAlarm(Uptime when, Callback wake) = 0;
};

}  // namespace quimbly
