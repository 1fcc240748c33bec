#include "sonar/server/sonar_simulation.h"

#include "host/identity/model.h"
#include "kernel/kernel_lock.h"
#include "services/event_generator/package_event_generator.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/records/sonar_record_hooks.h"
#include "sonar/records/sonar_record_io.h"

namespace {

void SetRunning(tSonarServer& s, bool on, u32 fileIndex) {
    tKernelLockGuard tickSees;
    s.simulation.on = on ? 1 : 0;
    s.simulation.fileIndex = fileIndex;
}

// Record 8 as the server leaves it after a stop, without its hand-over.
void WriteStopped(u32 fileIndex) {
    u8 simulate = 0;
    u32 stored = 0;
    u8 third = 1;
    tInterfaceSonar::GetSimulation(&simulate, &stored, &third);
    PutSonarRecord(kSonarSimulationRecord, 0, tSonarSimulation{0, fileIndex, third}, EncodeSimulation);
}

// Off as asked: the replay closes and the request's file index is kept.
void SwitchedOff(tSonarServer& s, u32 fileIndex) {
    s.replay.Stop();
    SetRunning(s, false, fileIndex);
}

// The replay refused or ended: record 8 says off, the file index becomes -1 (none).
void Stopped(tSonarServer& s, u32 fileIndex) {
    s.replay.Stop();
    SetRunning(s, false, kReplayBuiltInScene);
    WriteStopped(fileIndex);
    if (fileIndex != kReplayBuiltInScene)
        if (auto changed = SonarRecordHooks().optionsChanged) changed();
}

void Start(tSonarServer& s, u32 fileIndex) {
    if (s.replay.Start(fileIndex)) {
        SetRunning(s, true, fileIndex);
        return;
    }
    Stopped(s, fileIndex);
}

// The demo feature switches the built-in scene on when nothing runs; when nothing runs
// after that, no column is pending.
void AfterChange(tSonarServer& s) {
    if (!s.simulation.on && HasProductDemoFeature()) {
        Start(s, kReplayBuiltInScene);
        s.simulation.forced = s.simulation.on ? 1 : 0;
    }
    if (!s.simulation.on) {
        tKernelLockGuard tickSees;
        s.pendingColumn = 0;
    }
}

} // namespace

void ApplySimulationLocked(tSonarServer& s, const tSonarSimulation& request) {
    if (!request.simulate && s.simulation.forced) return;
    if (!s.simulation.applied) {
        s.simulation.applied = 1;
        u8 demoMode = 0;
        tPackageEventGenerator::GetDemoMode(&demoMode);
        if (demoMode == 0) s.simulation.blockPending = 1;
    }
    const bool on = request.simulate != 0;
    const bool unchanged = on == (s.simulation.on != 0) && request.fileIndex == s.simulation.fileIndex &&
                           request.fileIndex != kReplayBuiltInScene;
    if (!unchanged) {
        if (on) Start(s, request.fileIndex);
        else SwitchedOff(s, request.fileIndex);
    }
    AfterChange(s);
}

void StopSimulation(tSonarServer& s) {
    tMutexGuard hold(s.Mutex());
    const u32 fileIndex = s.simulation.fileIndex;
    Stopped(s, fileIndex);
    AfterChange(s);
}
