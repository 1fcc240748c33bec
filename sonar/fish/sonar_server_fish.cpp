// The sonar server's fish detection operations.
#include "sonar/server/sonar_server.h"

#include "lib/settings/units.h"
#include "services/event_generator/package_event_generator.h"
#include "sonar/fish/fish_alarm_switch.h"

#include <cmath>

// Any channel past 1 falls back to tracker 0, so the index stays inside the two-entry array.
tFishTracker& tSonarServer::FishTracker(u32 channel) { return fish.tracker[channel < 2 ? channel : 0]; }

bool tSonarServer::FishAlarmSwitch() const { return FishAlarmOn(settings9); }

// Takes the counter of the first live chart on this channel; history charts are skipped. With no
// such chart, the channel's own processed count stands in.
u32 tSonarServer::NextColumnNumber(u32 channel) const {
    const u32 c = channel < 2 ? channel : 0;
    for (u16 i = 0; i < charts.Count(); ++i) {
        const tSonarChart* view = charts.At(i);
        if (view && !view->History() && view->Channel() == c) return u32(view->ColumnCounter());
    }
    return processing.channel[c].processed;
}

void tSonarServer::DetectFish(u32 channel, const u8* column, u8 gain, i32 surfaceRow, i32 bottomRow,
                              u32 columnNumber) {
    FishTracker(channel).ProcessColumn(column, gain, surfaceRow, bottomRow, columnNumber, true, FishAlarmSwitch());
}

// Hands on the keel offset as last stored, so ReadFishDepthSettings has to run first for a new
// offset to reach the trackers.
void tSonarServer::ApplyFishGeometry() {
    for (tFishTracker& tracker : fish.tracker)
        tracker.SetGeometry(rangePerSample, record7.rangeStart, fish.installationOffset, record5.e);
}

void tSonarServer::ReadFishDepthSettings() {
    tSonarInstallation installation;
    tPackageEventGenerator::GetSonarInstallation(&installation);
    // A NaN or infinite offset counts as 0, which keeps it out of the tracker geometry.
    fish.installationOffset = std::isfinite(installation.keelOffset) ? installation.keelOffset : 0.0f;
    ReadFishDepthUnit();
}

void tSonarServer::ReadFishDepthUnit() {
    UnitsSettings units;
    LoadUnitsSettings(units);
    const i32 unit = units.choice[kUnitsDepth];
    // A stored choice outside the three units falls back to feet.
    fish.depthUnit = unit >= kDepthFeet && unit <= kDepthMetres ? unit : kDepthFeet;
}

// Refreshes the settings9 copy that FishAlarmSwitch tests for each column passed to DetectFish.
void tSonarServer::StartFishDetection() {
    for (tFishTracker& tracker : fish.tracker) tracker.LoadSymbolSizes();
    tAlarmSettings alarms;
    tPackageEventGenerator::GetAlarmSettings(&alarms);
    settings9 = SonarSettings9FromRecord(alarms);
}
