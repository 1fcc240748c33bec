// Publication of depth, temperature and water speed, and the interference check.
#include "sonar/server/sonar_server.h"

#include "kernel/clock.h"
#include "kernel/trace.h"

// The readings are updated first; clients are then sent the depths that ApplyDepth returns, not
// the argument itself.
void tSonarServer::PublishDepth(f32 depth, u8 valid, u32 frequency) {
    const tSonarDepths& depths = readings.ApplyDepth(depth, valid, frequency, simulation.on != 0, record5.b);
    lists.BroadcastNewDepth(depths, record5.b, record5.c);
}

void tSonarServer::PublishTemperature(const tSonarTemperatures& temperatures) {
    lists.BroadcastNewTemperature(readings.ApplyTemperatures(temperatures));
}

void tSonarServer::PublishWaterSpeed(tSonarReading speed) {
    lists.BroadcastNewWaterSpeed(readings.ApplySpeed(speed));
}

void tSonarServer::CheckInterference() { CheckInterferenceAt(processing.interference, ClockMilliseconds()); }

// Interference is reported from the eleventh check in a row whose sum exceeds the limit. One check
// at or below it, or one made while the clock is still at 1000 ms or less, restarts the count and
// clears interference, while seen stays set.
void CheckInterferenceAt(tInterferenceState& state, u32 nowMs) {
    i32 sum = 0;
    for (u8 sample : state.samples) sum += sample;
    if (sum > kInterferenceLimit && nowMs > 1000) {
        ++state.counter;
        if (state.counter > 10) {
            DbgPrintf("***** Snr NumInt: %i > %i, %i ******", sum, kInterferenceLimit, int(state.counter));
            state.interference = 1;
            state.seen = 1;
        }
    } else if (state.counter > 0) {
        DbgPrintf("Snr NumInt: %i <= %i", sum, kInterferenceLimit);
        state.counter = 0;
        state.interference = 0;
    }
}

void tSonarServer::SetInterferenceLevels(i16 first, i16 second) {
    tMutexGuard hold(Mutex());
    processing.interference.levels[0] = first;
    processing.interference.levels[1] = second;
}
