#pragma once

#include <QAccelerometer>
#include <QDeadlineTimer>

#include "engine/util/lifetime.h"

namespace quimbly {

/// Reports a shake of the machine, if it has an accelerometer.
class ShakeSensor {
public:
    explicit ShakeSensor(Callback shaken);

private:
    QAccelerometer sensor_;
    /// One shake is many jolts.
    QDeadlineTimer pause_;
};

}  // namespace quimbly
