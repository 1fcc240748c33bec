#include "sonar/gain/auto_sensitivity.h"

#include "host/identity/board.h"
#include "sonar/gain/channel_clip_table.h"

void tAutoSensitivityState::Reset() {
    clipState = 0;
    countAboveWorking = 0;
    smoothedNoise = 0;
    driftCounter = 0;
    clipLevel = 0;
    gain = 0;
}

void tAutoSensitivityShared::Reset() { *this = tAutoSensitivityShared{}; }

tAutoSensitivityOutput AutoSensitivity(tAutoSensitivityState&, tAutoSensitivityShared&,
                                       const tAutoSensitivityInput&) {
    return {};
}

void SetClipLevel(tAutoSensitivityState& state, i32 level, u32 frequency) {
    state.clipLevel = level;
    ApplyClipLevel(state, frequency);
}

void ApplyClipLevel(const tAutoSensitivityState& state, u32 frequency) {
    u16 minimum = 1;
    u16 maximum = 254;
    GetChannelValueLimits(i32(frequency), &minimum, &maximum);
    SetClipFloor(frequency, u8(state.clipLevel / 5 + minimum));
}
