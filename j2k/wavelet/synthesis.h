// Row-by-row inverse wavelet of one tile-component (5/3 reversible or 9/7 irreversible,
// narrow 16-bit or wide 32-bit samples). Only a window of rows per level is held.
#pragma once

#include "j2k/codestream/codestream_io.h"
#include "j2k/codestream/tile_geometry.h"
#include "j2k/kernels/kernels.h"

// Supplies sub-band rows in order, top to bottom, each band independently.
struct J2kBandRowSource {
    // Writes the next row of band `band` into `samples` (`count` samples, i16 narrow or
    // i32 wide). Bands are numbered 0 for the LL band of resolution 0, then 3r - 2 (HL),
    // 3r - 1 (LH) and 3r (HH) for resolution r = 1 .. levels. 0, or a negative code that
    // the synthesis hands back unchanged.
    i32 (*nextRow)(void* context, u32 band, void* samples, u32 count);
    void* context;
};

struct J2kSynthesisSetup {
    J2kBounds bounds;          // the tile-component on its sample grid (full resolution)
    u32 levels;                // decomposition levels of the tile-component
    u32 skippedLevels;         // levels not synthesised (reduction); at most `levels`
    bool reversible;           // 5/3 when true, 9/7 otherwise
    bool wide;                 // 32-bit samples
    const J2kKernels* kernels; // null: J2kActiveKernels()
    J2kBandRowSource source;
    J2kCsAllocator memory;
};

struct J2kSynthesis;

// Output size: the bounds of resolution `levels - skippedLevels`.
J2kBounds J2kSynthesisOutputBounds(const J2kSynthesisSetup& setup);

// Makes the synthesis state (-1 when memory runs out, -8 for a bad setup).
i32 J2kSynthesisCreate(const J2kSynthesisSetup* setup, J2kSynthesis** out);
// Writes the next output row (output width samples, i16 or i32) into `row`. 0, the
// source's negative code, -100 past the last row or on a broken window.
i32 J2kSynthesisNextRow(J2kSynthesis* synthesis, void* row);
// Releases everything; null is ignored.
void J2kSynthesisDestroy(J2kSynthesis* synthesis);
