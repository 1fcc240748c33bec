/*
 * Carries each sensor's last good value across records that lack it, until it grows too old. Take
 * must run once per accepted record before the readings are fetched, since age counts records, not
 * time.
 */
#include "sonar/replay/sonar_replay_sensors.h"

#include <cmath>

void tReplaySensorSlots::Take(const tSonarLogRecord& record) {
    for (int i = 0; i < kSonarLogSensors; ++i) {
        const tSonarLogSensor& sensor = record.sensors[i];
        tReplaySensorSlot& slot = slots_[i];
        if (sensor.present && std::isfinite(sensor.value)) {
            slot.age = 0;
            slot.value = sensor.value;
        } else if (slot.age < kReplaySensorMaxAge) {
            // Stops at the limit, so a long gap cannot overflow the age.
            ++slot.age;
        }
    }
}

void tReplaySensorSlots::Reset() {
    for (tReplaySensorSlot& slot : slots_) slot = tReplaySensorSlot{};
}

tSonarReading tReplaySensorSlots::Reading(int i) const {
    const tReplaySensorSlot& slot = slots_[i];
    // An expired slot reads as 0 with its valid flag clear.
    if (slot.age >= kReplaySensorMaxAge) return tSonarReading{0.0f, 0};
    return tSonarReading{slot.value, 1};
}

tSonarTemperatures tReplaySensorSlots::Temperatures() const {
    tSonarTemperatures t;
    for (int i = 0; i < kSonarTemperatureCount; ++i) t.pairs[i] = Reading(i);
    return t;
}
