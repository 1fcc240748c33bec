// Lookup tables of the code-block decoder, built once per image: the MQ coder's
// probability states and the context labels of the coding passes.
#pragma once

#include "kernel/types.h"

// One probability state for one MPS value. Qe is kept in the upper 16 bits, as the
// interval and code registers are, so that a decision needs no shift.
struct J2kMqState {
    u32 qe;
    u32 mps;                  // 0 or 1
    const J2kMqState* nmps;   // after an MPS
    const J2kMqState* nlps;   // after an LPS (the switch of MPS folded in)
};

inline constexpr u32 kJ2kMqStateCount = 94;  // 47 rows, each for MPS 0 and MPS 1

struct J2kTier1Tables {
    // Entry 2 * row + mps. Entries point at each other: the record must not be copied
    // once built (build it where it stays).
    J2kMqState states[kJ2kMqStateCount];
    // Significance context (0..8) by the eight neighbours' significance bits, one table
    // per band kind: 0 LL and LH, 1 HL, 2 HH.
    u8 significance[3][256];
    // Sign context (0..4, to be offset by the first sign context) in the low 4 bits and
    // the XOR bit in bit 4, indexed by the four direct neighbours' significance (bits
    // 0-3: west, east, north, south) and their signs (bits 4-7 in the same order, 1 for
    // negative).
    u8 sign[256];
};

// Fills `tables`; no memory is asked for.
void J2kTier1BuildTables(J2kTier1Tables* tables);
