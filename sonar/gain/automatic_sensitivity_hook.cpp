#include "sonar/gain/automatic_sensitivity_hook.h"

#include <cmath>

#include "lib/math/math_round.h"
#include "sonar/package/sonar_tick.h"
#include "sonar/server/sonar_server.h"

namespace {

// The display row of the processor's depth on the current range (0..1920).
i32 BottomRow(const tSonarServer& s, f32 depth) {
    const f32 unitsPerRow = s.rangePerSample;
    if (!(unitsPerRow > 0.0f) || !std::isfinite(depth)) return 0;
    const f32 row = (depth - s.record7.rangeStart) / unitsPerRow;
    if (!(row > 0.0f)) return 0;
    return row >= f32(kSonarDisplayRows) ? kSonarDisplayRows : RoundToInt(row);
}

} // namespace

void RunAutomaticSensitivity(tSonarServer& s, u32 channel) {
    const u32 c = channel < 2 ? channel : 0;
    tSampleProcessor& processor = s.processing.processor[c];
    tPingRow& row = s.pingRow[c];

    tAutoSensitivityInput in;
    in.noise = s.noiseRows[c];
    in.manualSensitivity = i16(s.limits.sensitivity[c * 3]);
    in.automatic = s.record6[c].automaticSensitivity != 0;
    in.offset = i16(s.limits.offset[c * 3]);
    in.automaticLevel = s.record6[c].second;
    in.noiseSetting = s.record5.a != 0;
    // The clip output stays while the sub-index is held (the sonar debug window).
    in.fixedClip = s.subIndexHold != 0;
    in.clipOutput = row.subIndex;
    in.bottomRow = BottomRow(s, processor.depth);
    in.sensitivityCap = 100;
    in.bottomEchoLevel = processor.bottomEchoLevel;
    in.search.depth = processor.depth;
    in.search.displayedSpan = processor.displayedSpan;
    in.search.countdown = processor.searchCountdown;
    in.search.confidence = processor.confidence;
    in.search.searching = processor.searching != 0;
    in.search.frequency = s.alternateIndex;
    in.search.preset = s.presetIndex;

    const tAutoSensitivityOutput out = AutoSensitivity(processor.autoSensitivity, s.gain.shared, in);
    s.gain.last[c] = out;

    // The ping row: the sub-index, the sensitivity the offsets are kept against (the
    // recommendation), the floor under it (the measured one) and the column's.
    row.subIndex = out.clipOutput;
    row.measuredSensitivity = u16(out.recommended);
    row.sensitivityFloor = u16(out.measured);
    row.automaticSensitivity = u16(out.sensitivity < 0 ? 0 : out.sensitivity);

    // The next column's ping parameters search the bottom down to here.
    s.bottomSearchSpan[c] = SearchRangeForModel(in.search);

    tChannelProcessing& block = s.processing.channel[c];
    block.gain = out.gain;
    block.measuredSensitivity = u16(out.measured);
    block.sensitivitySetting = i16(out.sensitivity);
}

void InstallAutomaticSensitivityHook() {
    tSonarTickHooks hooks = SonarTickHooks();
    hooks.automaticSensitivity = &RunAutomaticSensitivity;
    SetSonarTickHooks(hooks);
}
