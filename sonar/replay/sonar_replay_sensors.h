// The replay's four sensor slots: temperatures 1-3 and water speed, each with the value
// last replayed and its age in records. A slot is valid while its age is below 30; it
// ages by one for every replayed record that lacks the sensor (or carries a value that is
// not finite), and a record that carries it sets the value and age 0.
#pragma once

#include "kernel/types.h"
#include "services/sonar_log/sonar_log_format.h"
#include "sonar/messages/sonar_messages.h"

inline constexpr i32 kReplaySensorMaxAge = 30;

struct tReplaySensorSlot {
    i32 age = kReplaySensorMaxAge;
    f32 value = 0;
};

class tReplaySensorSlots {
public:
    // The sensors of one replayed record.
    void Take(const tSonarLogRecord& record);
    void Reset();

    const tReplaySensorSlot& Slot(int i) const { return slots_[i]; }
    // Value 0.0 and not valid for a slot of age 30 or more.
    tSonarReading Reading(int i) const;
    tSonarTemperatures Temperatures() const;
    tSonarReading Speed() const { return Reading(kSonarLogWaterSpeed); }

private:
    tReplaySensorSlot slots_[kSonarLogSensors];
};
