// The transducers the unit knows (record 72 holds the chosen id): per id the operating
// frequencies it offers, its kind, a flag and its user-visible name.
#pragma once

#include "kernel/types.h"

inline constexpr u32 kTransducerCount = 30;
// Bit 8 of a channel mask: the 1000 W RMS variants.
inline constexpr u32 kTransducerHighPowerBit = 0x100;

struct tTransducerRow {
    u32 id;
    u32 channelMask; // bits 0..4: the frequency (alternate channel) indices offered
    u32 kind;        // 0..2
    u32 flag;
    const char* name;
};

const tTransducerRow* TransducerTable();
// The row of an id; an id not in the table gives row 0.
const tTransducerRow& FindTransducer(u32 id);

// Whether a mask offers a frequency index.
constexpr bool OffersFrequency(u32 mask, u32 index) { return index < 32 && ((mask >> index) & 1u) != 0; }
// The frequency index a transducer falls back to: 0 when offered, else the lowest index
// offered; 0 when none is, or when the lowest lies past the per-frequency tables.
u32 FirstOfferedFrequency(u32 mask);
