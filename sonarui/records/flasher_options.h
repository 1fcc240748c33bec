// The flasher's options, DataStorage record 87 (item 0): a value nothing reads (kept as
// stored) and the ring mode. Stored as the f32 then the u16, little-endian (six bytes).
#pragma once

#include "kernel/types.h"

class tSerialize;

inline constexpr u32 kFlasherOptionsRecord = 87;

// Ring modes: the whole range round the ring, or the whole range on the first half and
// a zoom of the water just above the bottom on the second.
inline constexpr u16 kFlasherWholeRing = 0;
inline constexpr u16 kFlasherSplitRing = 1;

struct tFlasherOptions {
    f32 value = 60.0f;
    u16 ringMode = kFlasherWholeRing;
    bool operator==(const tFlasherOptions&) const = default;
};

inline constexpr i32 kFlasherOptionsBytes = 6;

tSerialize& WriteFlasherOptions(tSerialize& s, const tFlasherOptions& options);
// A short read leaves the fields it did not reach as they were and sets the stream's flag.
tSerialize& ReadFlasherOptions(tSerialize& s, tFlasherOptions& options);

// Reads record 87 into `out`. A missing or short record gives the defaults, which are
// written back; true when the stored record was used.
bool LoadFlasherOptions(tFlasherOptions& out);
// Writes record 87 and flags it for the settings image.
void SaveFlasherOptions(const tFlasherOptions& options);
