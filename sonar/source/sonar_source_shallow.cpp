// The shallow-water alarm on the depth notices.
#include "services/alarms/interface_alarms.h"
#include "sonar/source/sonar_source.h"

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
        reading.sonarRunning = !SonarStopped();
    }
    if (shallow_.Update(reading)) tInterfaceAlarms::RaiseWithSound(kShallowAlarmId);
}
