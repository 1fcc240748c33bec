/*
 * Decides from a stream of depth readings when the shallow-water alarm is raised.
 * ShallowAlarmSetting fills in the switch and the limit, the caller adds the depth, and Update
 * keeps the armed state between calls.
 */
#include "sonar/source/shallow_alarm.h"

#include "services/event_generator/event_generator_records.h"

#include <cmath>

tShallowAlarmReading ShallowAlarmSetting(const tAlarmSettings& record) {
    tShallowAlarmReading out;
    out.enabled = (record.flags & kShallowAlarmFlagBit) != 0;
    out.limitFeet = record.values[0];
    return out;
}

bool tShallowAlarmWatch::Update(const tShallowAlarmReading& r) {
    // A depth that is not a number or not above the surface guards nothing.
    if (!r.enabled || !std::isfinite(r.limitFeet) || !(r.limitFeet > 0.0f)) {
        enabled_ = false;
        armed_ = true;
        return false;
    }
    if (!enabled_ || r.limitFeet != limitFeet_) armed_ = true;
    enabled_ = true;
    limitFeet_ = r.limitFeet;
    // A gap in the readings leaves armed_ as it was, so a lost depth does not raise the alarm a
    // second time.
    if (!r.sonarRunning || !r.depthKnown || !std::isfinite(r.depthFeet)) return false;
    const f64 limit = f64(r.limitFeet);
    if (armed_) {
        if (r.depthFeet >= limit) return false;
        armed_ = false;
        return true;
    }
    // With a limit of 10 feet, 9.9 raises the alarm, 10.2 leaves it disarmed and about 10.5 arms
    // it again.
    if (r.depthFeet >= limit * (1.0 + f64(kShallowAlarmHysteresis))) armed_ = true;
    return false;
}
