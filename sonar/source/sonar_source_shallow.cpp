// The shallow-water alarm on the depth notices.
#include "services/alarms/interface_alarms.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/source/sonar_source.h"

namespace {

// Whether the sonar pings: "Stop sonar" clears the first field of the preset's range record.
bool SonarRunning() {
    u32 preset = 0;
    tInterfaceSonar::GetRecord108(&preset);
    tSonarRecord7 range;
    tInterfaceSonar::GetRecord7(preset, &range);
    return range.sonarOn != 0;
}

} // namespace

void tSonarSource::WatchShallowWater(const tMsgSNNewDepth& m) {
    tShallowAlarmReading reading;
    tSonarInstallation installation;
    {
        tMutexGuard guard(lock_);
        reading = ShallowAlarmSetting(alarms_);
        installation = installation_;
    }
    // The stores are asked only while the alarm is on.
    if (reading.enabled) {
        reading.depthKnown = m.valid != 0;
        reading.depthFeet = CalibratedDepth(m.depth, installation);
        reading.sonarRunning = SonarRunning();
    }
    if (shallow_.Update(reading)) tInterfaceAlarms::RaiseWithSound(kShallowAlarmId);
}
