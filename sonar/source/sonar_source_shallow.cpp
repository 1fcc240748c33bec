// The shallow-water alarm on the depth notices.
#include "services/alarms/interface_alarms.h"
#include "sonar/source/sonar_source.h"

// The setting and installation are copied under one hold of lock_; the calibration and the alarm
// work on the copies.
void tSonarSource::WatchShallowWater(const tMsgSNNewDepth& m, bool sonarRunning) {
    tShallowAlarmReading reading;
    tSonarInstallation installation;
    {
        tMutexGuard guard(lock_);
        reading = ShallowAlarmSetting(alarms_);
        installation = installation_;
    }
    if (reading.enabled) {
        reading.depthKnown = m.valid != 0;
        reading.depthFeet = CalibratedDepth(m.depth, installation);
        reading.sonarRunning = sonarRunning;
    }
    // Update also gets the reading while the alarm is disabled, then without this notice's depth.
    if (shallow_.Update(reading)) tInterfaceAlarms::RaiseWithSound(kShallowAlarmId);
}
