/*
 * Prepares the echo ring's painting from one quarter mask: a mask byte holds a position within a
 * quarter turn, and four maps turn it into a colour for each quarter. The mask depends only on the
 * radii, so new echoes need only new maps.
 */
#include "sonarui/flasher/flasher_ring_mask.h"

#include "lib/math/trig_int.h"

#include <algorithm>

namespace {

constexpr i32 kQuarter = (kFlasherRingSamples - 1) / 4; // 240 samples a quarter turn

} // namespace

u8 FlasherMaskByte(i32 i, i32 r, i32 outer, i32 inner) {
    const i64 d = i64(i) * i + i64(r) * r;
    const i64 hole = i64(inner - 1) * (inner - 1);
    if (d < hole || d > i64(outer) * outer) return kFlasherMaskOutside;
    // The wrap to u8 turns the angle's sample into 240 less that sample: 90 degrees, 720 eighths,
    // gives 0, and 0 degrees gives 240.
    return u8(-(Atan2Deg8(r, i) * 960 / 2880) - 16);
}

bool BuildFlasherRingMask(tArray<u8>& mask, i32 outer, i32 inner) {
    if (outer < 1) return false;
    const i32 side = outer + 1;
    if (!mask.Allocate(u32(side * side))) return false;
    for (i32 r = 0; r < side; ++r)
        for (i32 i = 0; i < side; ++i) *mask.At(u32(r * side + i)) = FlasherMaskByte(i, r, outer, inner);
    return true;
}

i32 FlasherRingSampleOf(u32 quarter, u8 maskByte) {
    // Bytes above 240 are held there so that all 256 entries of a map stay inside the samples.
    // Byte 60 gives samples 60, 420, 540 and 900 for quarters 0, 3, 2 and 1.
    const i32 b = std::min<i32>(maskByte, kQuarter);
    switch (quarter) {
    case 0: return b;                 // 12 to 3 o'clock
    case 3: return 2 * kQuarter - b;  // 3 to 6
    case 2: return 2 * kQuarter + b;  // 6 to 9
    default: return 4 * kQuarter - b; // 9 to 12
    }
}

void FlasherQuarterMaps(const u8 coloured[kFlasherRingSamples], u8 maps[4][256]) {
    for (u32 q = 0; q < 4; ++q)
        for (i32 b = 0; b < 256; ++b) maps[q][b] = coloured[FlasherRingSampleOf(q, u8(b))];
}
