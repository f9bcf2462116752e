#include "platform/system/shake_sensor.h"

#include <cmath>

#include "engine/util/time.h"

namespace quimbly {
namespace {

/// In m/s², gravity included.
constexpr double kJolt = 2.3 * 9.81;
constexpr Millis kPause = 1s;

}  // namespace

ShakeSensor::ShakeSensor(Callback shaken) {
    QObject::connect(&sensor_, &QSensor::readingChanged, [this, shaken = std::move(shaken)] {
        const QAccelerometerReading& reading = *sensor_.reading();
        // The length of all three axes together, so direction does not matter: at rest it is about
        // 9.8, and the threshold is about 22.6. A new deadline timer counts as expired, so the
        // first jolt passes.
        if (std::hypot(reading.x(), reading.y(), reading.z()) < kJolt || !pause_.hasExpired()) return;
        pause_.setRemainingTime(kPause);
        shaken();
    });
    for (const QByteArray& identifier : QSensor::sensorsForType(sensor_.type())) {
        // Qt ships a stand-in that makes up readings.
        if (identifier.startsWith("dummy")) continue;
        sensor_.setIdentifier(identifier);
        sensor_.start();
        return;
    }
}

}  // namespace quimbly
