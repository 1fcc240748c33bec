// The built-in gauge presets: a small table of our own that together shows every tick
// style, both needle types and directions, both dial styles and colour schemes, a
// transparent dial and a scale in thousands.
#pragma once

#include "controls/gauge/gauge_description.h"

struct tGaugePreset {
    const char* name;
    i32 angleStart, angleEnd;
    i32 valueMinimum, valueMaximum;
    i32 tickSpacing, majorTickSpacing;
    i32 tickStyle;
    i32 needleDirection;
    i32 needleType;
    i32 dialStyle;
    i32 transparency;
    i32 colorScheme;
    tGaugeThresholds lower;
    tGaugeThresholds upper;
};

i32 GaugePresetCount();
// Preset i (0..count - 1); null outside.
const tGaugePreset* GaugePreset(i32 index);
