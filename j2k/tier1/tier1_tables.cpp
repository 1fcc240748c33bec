/*
 * Expands a 47-row probability table and a set of neighbour-counting rules into direct lookups, so
 * that decoding can follow pointers and index arrays instead of evaluating conditions. One entry
 * point fills three independent parts of a caller-owned record: the linked MQ states, the
 * significance labels per band kind, and the sign labels with their XOR bits. The state links
 * point into the record itself, so it must already be at its final address when filled.
 */
#include "j2k/tier1/tier1_tables.h"

namespace {

struct QeRow {
    u16 qe;
    u8 nmps, nlps, switchMps;
};

// The MQ coder's probability estimation table (Qe, NMPS, NLPS, SWITCH).
constexpr QeRow kQeRows[47] = {
    {0x5601, 1, 1, 1},   {0x3401, 2, 6, 0},   {0x1801, 3, 9, 0},   {0x0AC1, 4, 12, 0},
    {0x0521, 5, 29, 0},  {0x0221, 38, 33, 0}, {0x5601, 7, 6, 1},   {0x5401, 8, 14, 0},
    {0x4801, 9, 14, 0},  {0x3801, 10, 14, 0}, {0x3001, 11, 17, 0}, {0x2401, 12, 18, 0},
    {0x1C01, 13, 20, 0}, {0x1601, 29, 21, 0}, {0x5601, 15, 14, 1}, {0x5401, 16, 14, 0},
    {0x5101, 17, 15, 0}, {0x4801, 18, 16, 0}, {0x3801, 19, 17, 0}, {0x3401, 20, 18, 0},
    {0x3001, 21, 19, 0}, {0x2801, 22, 19, 0}, {0x2401, 23, 20, 0}, {0x2201, 24, 21, 0},
    {0x1C01, 25, 22, 0}, {0x1801, 26, 23, 0}, {0x1601, 27, 24, 0}, {0x1401, 28, 25, 0},
    {0x1201, 29, 26, 0}, {0x1101, 30, 27, 0}, {0x0AC1, 31, 28, 0}, {0x09C1, 32, 29, 0},
    {0x08A1, 33, 30, 0}, {0x0521, 34, 31, 0}, {0x0441, 35, 32, 0}, {0x02A1, 36, 33, 0},
    {0x0221, 37, 34, 0}, {0x0141, 38, 35, 0}, {0x0111, 39, 36, 0}, {0x0085, 40, 37, 0},
    {0x0049, 41, 38, 0}, {0x0025, 42, 39, 0}, {0x0015, 43, 40, 0}, {0x0009, 44, 41, 0},
    {0x0005, 45, 42, 0}, {0x0001, 45, 43, 0}, {0x5601, 46, 46, 0},
};

// Neighbour bits of the significance index: 0 W, 1 E, 2 N, 3 S, 4-7 the diagonals.
u8 SignificanceLabel(u32 kind, u32 neighbours) {
    u32 h = (neighbours & 1) + ((neighbours >> 1) & 1);
    u32 v = ((neighbours >> 2) & 1) + ((neighbours >> 3) & 1);
    u32 d = ((neighbours >> 4) & 1) + ((neighbours >> 5) & 1) + ((neighbours >> 6) & 1) +
            ((neighbours >> 7) & 1);
    // In HH the diagonals decide first and h + v refines: d = 1 with one horizontal and one
    // vertical neighbour gives hv = 2 and label 5.
    if (kind == 2) {
        u32 hv = h + v;
        if (d >= 3) return 8;
        if (d == 2) return hv >= 1 ? 7 : 6;
        if (d == 1) return hv >= 2 ? 5 : hv == 1 ? 4 : 3;
        return hv >= 2 ? 2 : hv == 1 ? 1 : 0;
    }
    if (kind == 1) {  // horizontally high-pass: the roles of h and v swap
        u32 t = h;
        h = v;
        v = t;
    }
    // The order of the tests matters, as each relies on the earlier ones having failed: h = 1, v =
    // 0, d = 3 returns 6, and the last line is reached with h = v = 0.
    if (h == 2) return 8;
    if (h == 1) return v >= 1 ? 7 : d >= 1 ? 6 : 5;
    if (v == 2) return 4;
    if (v == 1) return 3;
    return d >= 2 ? 2 : d == 1 ? 1 : 0;
}

}  // namespace

void J2kTier1BuildTables(J2kTier1Tables* tables) {
    for (u32 row = 0; row < 47; ++row) {
        const QeRow& r = kQeRows[row];
        for (u32 mps = 0; mps < 2; ++mps) {
            J2kMqState& s = tables->states[2 * row + mps];
            s.qe = u32(r.qe) << 16;
            s.mps = mps;
            s.nmps = &tables->states[2 * r.nmps + mps];
            // The switch is resolved into the link: row 0 has switchMps 1, so entry 0 (MPS 0) goes
            // after an LPS to entry 2 * 1 + 1 = 3, which is row 1 with MPS 1.
            u32 lpsMps = r.switchMps ? 1 - mps : mps;
            s.nlps = &tables->states[2 * r.nlps + lpsMps];
        }
    }
    for (u32 kind = 0; kind < 3; ++kind)
        for (u32 n = 0; n < 256; ++n) tables->significance[kind][n] = SignificanceLabel(kind, n);
    // Sign contexts and XOR bits by the horizontal and vertical contributions, each -1, 0
    // or +1 from a pair of neighbours.
    for (u32 n = 0; n < 256; ++n) {
        // A sign bit counts when its neighbour is significant. Equal signs sum to 2 or -2 and are
        // cut to 1 or -1; opposite signs cancel to 0.
        auto contribution = [n](u32 a, u32 b) {
            i32 sum = 0;
            if (n >> a & 1) sum += (n >> (a + 4) & 1) ? -1 : 1;
            if (n >> b & 1) sum += (n >> (b + 4) & 1) ? -1 : 1;
            return sum > 0 ? 1 : sum < 0 ? -1 : 0;
        };
        const i32 h = contribution(0, 1);
        const i32 v = contribution(2, 3);
        u32 label, flip;
        if (h == 0) {
            label = v == 0 ? 0 : 1;
            flip = v < 0 ? 1 : 0;
        } else {
            label = u32(3 + v * h);  // same signs 4, no vertical 3, opposite signs 2
            flip = h < 0 ? 1 : 0;
        }
        // Example: n = 0x11, west significant and negative, gives h = -1, v = 0, label 3 and flip
        // 1, stored as 0x13.
        tables->sign[n] = u8(label | flip << 4);
    }
}
