// The working state of one code-block decode and the three coding passes over it.
#pragma once

#include "j2k/tier1/mq_decoder.h"
#include "j2k/tier1/raw_decoder.h"
#include "j2k/tier1/tier1_tables.h"

// A coefficient's state word: 16 bits, so that the words of a whole code-block stay in
// the first-level cache beside its magnitudes.
using J2kT1Word = u16;

// Bits of a coefficient's state word. The low byte holds the eight neighbours'
// significance and is the index of the significance table.
inline constexpr u32 kT1West = 1u << 0;
inline constexpr u32 kT1East = 1u << 1;
inline constexpr u32 kT1North = 1u << 2;
inline constexpr u32 kT1South = 1u << 3;
inline constexpr u32 kT1NorthWest = 1u << 4;
inline constexpr u32 kT1NorthEast = 1u << 5;
inline constexpr u32 kT1SouthWest = 1u << 6;
inline constexpr u32 kT1SouthEast = 1u << 7;
inline constexpr u32 kT1Significant = 1u << 8;
inline constexpr u32 kT1Visited = 1u << 9;   // coded by this plane's significance pass
inline constexpr u32 kT1Refined = 1u << 10;  // refined in an earlier plane
inline constexpr u32 kT1WestNegative = 1u << 11;
inline constexpr u32 kT1EastNegative = 1u << 12;
inline constexpr u32 kT1NorthNegative = 1u << 13;
inline constexpr u32 kT1SouthNegative = 1u << 14;
inline constexpr u32 kT1Negative = 1u << 15;

// Vertically causal contexts: the last row of a stripe ignores the stripe below.
inline constexpr u32 kT1BelowBits = kT1South | kT1SouthWest | kT1SouthEast | kT1SouthNegative;

// Contexts: 0-8 significance, 9-13 sign, 14-16 refinement, run-length, uniform.
enum : u32 {
    kT1SignContext = 9,
    kT1RefineContext = 14,
    kT1RunContext = 17,
    kT1UniformContext = 18,
    kT1ContextCount = 19,
};

struct J2kT1Block {
    const J2kTier1Tables* tables;
    const u8* significance;  // the band kind's table
    // State words by stripes of four rows, column by column (four words a column), with
    // a border of one column each side and one stripe above and below.
    J2kT1Word* flags;
    u32* magnitudes;         // by stripes as the flags, without border
    u32 width, height;
    u32 stripeStride;        // words from one stripe's flags to the next: (width + 2) * 4
    u32 lastRowMask;         // mask of a stripe's last row (kT1BelowBits off when causal)
    bool stopAtMarker;       // the segment is cut short: stop once its marker is reached
    J2kMqDecoder mq;
    J2kRawDecoder raw;
    const J2kMqState* contexts[kT1ContextCount];
};

void J2kT1ResetContexts(J2kT1Block* block);

inline u32 J2kT1Stripes(u32 height) { return (height + 3) / 4; }
// The flags of column x of stripe s (row 0 of the stripe; rows follow).
inline J2kT1Word* J2kT1FlagsAt(const J2kT1Block* b, u32 x, u32 s) {
    return b->flags + (s + 1) * b->stripeStride + (x + 1) * 4;
}
inline u32* J2kT1MagnitudesAt(const J2kT1Block* b, u32 x, u32 s) {
    return b->magnitudes + (s * b->width + x) * 4;
}

// Each pass returns false when it stopped at the marker of a cut segment. `plane` is the
// bit-plane (0 the lowest); magnitudes carry one bit below it.
bool J2kT1SignificancePass(J2kT1Block* block, u32 plane, bool raw);
bool J2kT1RefinementPass(J2kT1Block* block, u32 plane, bool raw);
bool J2kT1CleanupPass(J2kT1Block* block, u32 plane, bool segmentationSymbols);
