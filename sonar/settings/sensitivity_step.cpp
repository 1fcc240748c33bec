// The user's sensitivity steps: one of a channel's three sensitivities moved by a step
// within its floor and 100; the offset from the measured sensitivity follows.
#include "kernel/kernel_lock.h"
#include "kernel/mutex.h"
#include "sonar/gain/sensitivity_gain.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/records/sonar_record_io.h"
#include "sonar/server/sonar_server.h"
#include "sonar/settings/settings_steps.h"

#include <algorithm>

namespace {

inline constexpr i32 kHighestSensitivity = 100;
inline constexpr u32 kSensitivitiesPerChannel = 3;

tSonarSensitivities Sensitivities(const tSonarRecord77& limits) {
    tSonarSensitivities out;
    for (u32 c = 0; c < 2; ++c)
        for (u32 k = 0; k < kSensitivitiesPerChannel; ++k) out.values[c][k] = limits.sensitivity[c * 3 + k];
    return out;
}

} // namespace

void tSonarServer::AdjustSensitivity(u32 k, u32 channel, i32 step, u8* limited) {
    u8 cut = 0;
    if (k >= kSensitivitiesPerChannel || channel > 1) {
        if (limited) *limited = 1;
        return;
    }
    const u32 i = channel * kSensitivitiesPerChannel + k;
    const bool automatic = record6[channel].automaticSensitivity != 0;
    // With automatic sensitivity the offset is added to the recommendation (base), and the
    // column never goes below the measured sensitivity (floor): a slot applied again (step
    // 0) at an offset that the floor holds keeps its offset.
    const i32 floor = automatic ? std::max<i32>(0, pingRow[channel].sensitivityFloor) : 0;
    const i32 base = automatic ? std::max<i32>(0, pingRow[channel].measuredSensitivity) : 0;
    i32 offset = i16(limits.offset[i]);
    if (step > 0 && base + offset < floor) offset = floor - base;
    if (step < 0 && base + offset > kHighestSensitivity) offset = kHighestSensitivity - base;

    i32 v = i32(i16(limits.sensitivity[i])) + step;
    if (v < floor) {
        step += floor - v;
        v = floor;
        cut = 1;
    } else if (v > kHighestSensitivity) {
        step -= v - kHighestSensitivity;
        v = kHighestSensitivity;
        cut = 1;
    }
    {
        tKernelLockGuard tickSees;
        limits.offset[i] = u16(i16(std::clamp(offset + step, -32768, 32767)));
        limits.sensitivity[i] = u16(v);
        if (!record7.sonarOn) processing.channel[channel].sensitivitySetting = i16(v);
        if (k == 0) processing.channel[channel].gain = SensitivityToGain(v, frequencyIndex);
        lists.BroadcastNewSensitivity(Sensitivities(limits));
    }
    RedrawDerivedViews(*this, channel);
    if (limited) *limited = cut;
}

void tInterfaceSonar::StepSensitivity(u32 variant, u32 frequency, i32 delta, u32, u8* refused) {
    tSonarServer& s = SonarServer();
    tSonarRecord77 limits;
    u32 preset = 0;
    {
        tMutexGuard hold(s.Mutex());
        s.AdjustSensitivity(variant, frequency, delta, refused);
        limits = s.limits;
        preset = s.presetIndex;
    }
    // The settings store is asked outside the server's mutex.
    PutSonarRecord(kSonarLimitsRecord, PresetItem(preset), limits, EncodeRecord77);
}

void tInterfaceSonar::GetSensitivityOffsets(i16 (&out)[6]) {
    tSonarServer& s = SonarServer();
    tMutexGuard hold(s.Mutex());
    for (u32 i = 0; i < 6; ++i) out[i] = i16(s.limits.offset[i]);
}

void tInterfaceSonar::SetSensitivityOffset(u32 channel, u32 variant, i16 offset) {
    if (channel > 1 || variant >= kSensitivitiesPerChannel) return;
    tSonarServer& s = SonarServer();
    tSonarRecord77 limits;
    u32 preset = 0;
    {
        tMutexGuard hold(s.Mutex());
        {
            tKernelLockGuard tickSees;
            s.limits.offset[channel * kSensitivitiesPerChannel + variant] = u16(offset);
        }
        limits = s.limits;
        preset = s.presetIndex;
    }
    PutSonarRecord(kSonarLimitsRecord, PresetItem(preset), limits, EncodeRecord77);
}
