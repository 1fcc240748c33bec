// The 50 ms sonar tick: in the timer interrupt with the kernel lock held, so it takes no
// mutex and only posts and traces. The server fields it reads are changed by tasks under
// the kernel lock (sonar_server.h).
#include "sonar/package/sonar_tick.h"

#include "kernel/clock.h"
#include "kernel/kernel_lock.h"
#include "kernel/mailbox_registry.h"
#include "kernel/package.h"
#include "kernel/random.h"
#include "sonar/package/sonar_package.h"
#include "sonar/server/sonar_server.h"
#include "sonar/tick/ping_choice.h"

#include <atomic>
#include <cstring>

namespace {

std::atomic<void (*)(tSonarServer&, u32)> gAutomaticSensitivity{nullptr};
std::atomic<void (*)(tSonarServer&, u32)> gInterferenceCheck{nullptr};

tPingChoiceInput ChoiceInput(const tSonarServer& s) {
    tPingChoiceInput in;
    in.alternateRequest = s.alternateRequest;
    in.record5A = s.record5.a;
    in.record5B = s.record5.b;
    in.record5C = s.record5.c;
    in.fixedParameters = s.fixedParameters;
    in.fixedInterval = s.fixedIntervalOn;
    in.fixedIntervalValue = s.fixedInterval;
    in.rangeEnd = s.record7.rangeEnd;
    in.rangeFlag = s.record7.flag;
    in.pingSpeed = s.record7.pingSpeed;
    in.searchSpan[0] = s.bottomSearchSpan[0];
    in.searchSpan[1] = s.bottomSearchSpan[1];
    in.autoScaleOverride = s.autoScaleOverride;
    in.globalModeWord = s.globalModeWord;
    in.simulationOn = s.simulation.on != 0;
    return in;
}

void PostSimulateColumn(const tSonarServer& s) {
    tMessageRef<tMsgSNSimulateColumn> request;
    if (NewMessage(request)) tMailboxRegistry::Post(s.Mailbox(), request, kPostTimeoutMs);
}

// Step 3: the channel's noise row of simulated bytes; its companion row's first byte is
// 0 while the row is filled and the row's first byte afterwards.
void FillNoiseRow(tSonarServer& s, u32 c) {
    s.companionRows[c][0] = 0;
    tRandom& random = GlobalRandom();
    for (u8& b : s.noiseRows[c]) b = u8(u32(random.Next()) % 20);
    s.companionRows[c][0] = s.noiseRows[c][0];
}

tSonarSensitivities Sensitivities(const tSonarRecord77& limits) {
    tSonarSensitivities out;
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < 3; ++k) out.values[c][k] = limits.sensitivity[c * 3 + k];
    return out;
}

// Step 4: the column preparation of channel c.
void PrepareColumn(tSonarServer& s, u32 c) {
    if (s.simulation.on) std::memset(s.noiseRows, 0, sizeof s.noiseRows);
    if (s.record7.sonarOn) {
        const i32 rows = s.pingRow[c].tableValue > 0 ? s.pingRow[c].tableValue : 1;
        SmoothRow(&s.noiseSmoothing[c], s.noiseRows[c], kSonarNoiseSamples, rows, s.record7.rangeEnd);
        if (auto step = gAutomaticSensitivity.load()) step(s, c);
    }
    UpdateSensitivityLimits(s.limits, c, s.record6[c].automaticSensitivity != 0, s.pingRow[c]);
    s.lists.BroadcastNewSensitivity(Sensitivities(s.limits));
    HoldSubIndex(s.subIndexHold, s.heldSubIndex, s.pingRow[c]);
}

} // namespace

void SetSonarTickHooks(const tSonarTickHooks& hooks) {
    gAutomaticSensitivity.store(hooks.automaticSensitivity);
    gInterferenceCheck.store(hooks.interferenceCheck);
}

tSonarTickHooks SonarTickHooks() {
    tSonarTickHooks hooks;
    hooks.automaticSensitivity = gAutomaticSensitivity.load();
    hooks.interferenceCheck = gInterferenceCheck.load();
    return hooks;
}

void SonarTick50ms() {
    if (!SonarServerBuilt()) return;
    tSonarServer& s = SonarServer();
    tKernelLockGuard held; // already held by the timer: nesting only
    if (!s.columnReady) return;

    // Standby also stops simulated columns.
    if (s.simulation.on && s.running) {
        const u32 current = s.channelIndex < 2 ? s.channelIndex : 0;
        if (StepCountdown(s.countdown, ClockMilliseconds(), s.pingRow[current].interval)) {
            ChoosePingParameters(ChoiceInput(s), s.channelIndex, s.alternateIndex, s.pingRow);
            PostSimulateColumn(s);
        }
    }

    const u32 c = s.channelIndex < 2 ? s.channelIndex : 0;
    FillNoiseRow(s, c);
    PrepareColumn(s, c);

    if (s.running && !s.simulation.on) {
        if (s.pendingColumn) {
            if (auto check = gInterferenceCheck.load()) check(s, c);
            s.pendingColumn = 0;
            return;
        }
        s.columnReady = 1;
    }
}
