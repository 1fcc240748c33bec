/*
 * Filters incoming readings before they replace the stored ones. Each Apply method returns a
 * reference to the stored state, so a caller can broadcast the result directly; it shows later
 * updates too.
 */
#include "sonar/messages/sonar_readings.h"

#include <cmath>

namespace {

// The reading `update` makes of a slot that held `last`.
tSonarReading SensorReading(tSonarReading last, tSonarReading update) {
    if (!std::isfinite(update.value)) return tSonarReading{last.value, 0};
    return update;
}

} // namespace

const tSonarDepths& tSonarReadings::ApplyDepth(f32 depth, u8 valid, u32 tag, bool simulation, u32 channelB) {
    tSonarReading& named = tag == channelB ? depths_.depth : depths_.alternate;
    // Written so that NaN fails the test as well as infinity.
    bool usable = std::isfinite(depth) && depth >= kSonarMinimumValidDepth;
    // After a depth of 12.5, an update of 0.0005 stores {12.5, 0}. A usable depth keeps the valid
    // byte it came with, which may itself be 0.
    tSonarReading result = usable ? tSonarReading{depth, valid} : tSonarReading{named.value, 0};
    if (simulation) {
        // An unusable depth thus also copies the named slot's last value over the other slot.
        depths_.depth = result;
        depths_.alternate = result;
    } else {
        named = result;
    }
    return depths_;
}

const tSonarTemperatures& tSonarReadings::ApplyTemperatures(const tSonarTemperatures& update) {
    for (int i = 0; i < kSonarTemperatureCount; ++i)
        temperatures_.pairs[i] = SensorReading(temperatures_.pairs[i], update.pairs[i]);
    return temperatures_;
}

const tSonarReading& tSonarReadings::ApplySpeed(tSonarReading update) {
    speed_ = SensorReading(speed_, update);
    return speed_;
}
