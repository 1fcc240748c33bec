// The sub-band rows of one tile-component, as the synthesis asks for them.
//
// Each band holds one stripe of code-blocks (the code-block height of its resolution):
// when the synthesis asks for a row beyond it, the code-blocks of the next stripe that
// meet the rows and columns the region needs are decoded into it; the others stay zero.
// A code-block is dequantised into the stripe as soon as it is decoded, so the stripe
// holds samples (2 bytes each on the narrow path, 4 on the wide one).
#pragma once

#include "j2k/codestream/image_record.h"
#include "j2k/codestream/tile_geometry.h"
#include "j2k/decode/block_decoder.h"
#include "j2k/wavelet/synthesis.h"

struct J2kComponentPackets;
struct J2kBandStripe;

struct J2kBandRows {
    J2kCsAllocator memory;
    J2kBlockDecoder* blocks;
    const J2kComponentPackets* packets;  // null: every band is zero
    const J2kTileComponent* component;
    bool wide;
    u32 bandCount;                        // 1 + 3 * synthesised levels
    J2kBandStripe* bands;
};

// What an irreversible tile-component's samples carry: its precision P and the fraction
// bits F below the integer sample (J2kIrreversibleFractionBits).
struct J2kIrreversibleScale {
    u32 precision;
    i32 fractionBits;
};

// `region` is the part of the tile-component that is delivered, on its full-resolution
// sample grid; the bands supply it widened by 5 samples on each side. `scale` is used by
// irreversible components only. -1 without memory.
i32 J2kBandRowsCreate(J2kBandRows* rows, J2kCsAllocator memory, J2kBlockDecoder* blocks,
                      const J2kComponentPackets* packets, const J2kTileComponent* component, bool wide,
                      J2kBounds region, J2kIrreversibleScale scale);
void J2kBandRowsRelease(J2kBandRows* rows);

// The synthesis' row source over `rows`.
J2kBandRowSource J2kBandRowsSource(J2kBandRows* rows);
