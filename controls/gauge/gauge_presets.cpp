#include "controls/gauge/gauge_presets.h"

namespace {

constexpr tGaugeThresholds kNoBands{};

// Angles in degrees clockwise from the top; the scale runs from start to end clockwise
// (direction 0) or counter-clockwise (direction 1).
constexpr tGaugePreset kPresets[] = {
    // name, angles, values, ticks, tick style, direction, needle, dial style,
    // transparency, scheme, lower bands, upper bands
    {"speed", 225, 135, 0, 60, 2, 10, 0, 0, 0, 0, 0, 0, kNoBands, {{0, 0, 1}, {0, 0, 50}, {0, 0, 60}}},
    {"fuel", 270, 90, 0, 100, 5, 25, 1, 0, 1, 0, 0, 1, {{1, 0, 0}, {0, 0, 0}, {15, 0, 0}}, kNoBands},
    {"temperature", 135, 45, 40, 120, 5, 20, 2, 1, 0, 0, 0, 0, kNoBands, {{0, 1, 0}, {0, 100, 0}, {0, 120, 0}}},
    {"trim", 45, 315, 0, 100, 10, 50, 3, 1, 1, 0, 50, 1, kNoBands, kNoBands},
    {"heading", 0, 270, 0, 360, 10, 90, 4, 0, 0, 0, 0, 0, kNoBands, kNoBands},
    {"depth", 225, 135, 0, 300, 10, 50, 0, 0, 0, 1, 0, 1, kNoBands, kNoBands},
    {"engine", 240, 120, 0, 6000, 250, 1000, 0, 0, 0, 0, 0, 0, {{0, 1, 0}, {0, 5000, 0}, {0, 6000, 0}}, kNoBands},
    {"battery", 300, 60, 10, 16, 1, 2, 0, 0, 1, 0, 100, 0, kNoBands, kNoBands},
};

constexpr i32 kPresetCount = i32(sizeof kPresets / sizeof kPresets[0]);

} // namespace

i32 GaugePresetCount() { return kPresetCount; }

const tGaugePreset* GaugePreset(i32 index) {
    return index >= 0 && index < kPresetCount ? &kPresets[index] : nullptr;
}
