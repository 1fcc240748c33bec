/*
 * Holds the gate and threshold tables behind the lookups by frequency index.
 */
#include "sonar/processing/processor_gates.h"

namespace {
constexpr f32 kLow[5] = {0.5f, 2.0f, 2.0f, 0.5f, 0.5f};
constexpr f32 kHigh[5] = {1.2f, 3.0f, 4.0f, 1.0f, 1.0f};
constexpr f32 kThreshold[5][3] = {{1300, 130, 13}, {3300, 330, 33}, {1600, 130, 23}, {400, 130, 13}, {400, 130, 13}};
u32 Index(u32 f) { return f < 5 ? f : 0; }
} // namespace

f32 SurfaceGateLow(u32 f) { return kLow[Index(f)]; }
f32 SurfaceGateHigh(u32 f) { return kHigh[Index(f)]; }
f32 SearchThreshold0(u32 f) { return kThreshold[Index(f)][0]; }

// Finds the first threshold the span reaches and returns the next lower one minus 1: span 200 at
// index 0 passes over 1300, meets 130 and gives 13 - 1 = 12.
f32 BandValue(f32 span, u32 f, u32 preset) {
    const f32* row = kThreshold[Index(f)];
    for (int k = 0; k < 2; ++k)
        if (row[k] <= span) return row[k + 1] - 1.0f;
    return preset == 1 ? kLow[Index(f)] : 0.0f;
}
