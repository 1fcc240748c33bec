// The sonar server's fish detection operations.
#include "sonar/server/sonar_server.h"

#include "services/event_generator/package_event_generator.h"
#include "sonar/fish/fish_alarm_switch.h"

tFishTracker& tSonarServer::FishTracker(u32 channel) { return fish.tracker[channel < 2 ? channel : 0]; }

bool tSonarServer::FishAlarmSwitch() const { return FishAlarmOn(settings9); }

void tSonarServer::DetectFish(u32 channel, const u8* column, u8 gain, i32 surfaceRow, i32 bottomRow,
                              u32 columnNumber) {
    FishTracker(channel).ProcessColumn(column, gain, surfaceRow, bottomRow, columnNumber, true, FishAlarmSwitch());
}

void tSonarServer::StartFishDetection() {
    for (tFishTracker& tracker : fish.tracker) tracker.LoadSymbolSizes();
    tAlarmSettings alarms;
    tPackageEventGenerator::GetAlarmSettings(&alarms);
    settings9 = SonarSettings9FromRecord(alarms);
}
