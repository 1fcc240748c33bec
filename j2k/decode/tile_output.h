// One tile-component on its way out: band rows, synthesis, conversion to the component's
// precision, output scale and delivery.
#pragma once

#include "j2k/colour/output_convert.h"
#include "j2k/decode/band_rows.h"
#include "j2k/decode/row_delivery.h"
#include "j2k/decode/row_scaler.h"

struct J2kSynthesis;

// How synthesised samples carry a tile-component: on 32-bit lanes or 16-bit ones, with
// `fractionBits` bits below the integer sample (irreversible; 0 when reversible).
struct J2kSampleScale {
    bool wide;
    i32 fractionBits;
};

struct J2kTileOutputSetup {
    J2kCsAllocator memory;
    J2kBlockDecoder* blocks;
    const J2kComponentPackets* packets;  // null: the tile received nothing
    const J2kTileComponent* tc;
    u32 component;
    u32 bits;
    bool isSigned;
    bool wideArithmetic;                 // parameter 16
    bool oneBitScaling;                  // parameter 26
    u32 reductionLog2;                   // parameter 23 as 2^k
    u32 enlargement;                     // parameter 24
    u32 componentX0, componentY0;        // the component's first sample on its grid
    const J2kRowSink* sink;
    J2kRowRegion region;                 // the component's region in output samples
    bool scaleGiven;                     // false: the tile-component's own scale
    J2kSampleScale scale;                // when given
    // Working-memory rows of rowBufferBytes each (null: none): the row synthesised into,
    // and the row converted into (shared by the components in flight; without it a row
    // is converted in place). A row that does not fit is allocated instead.
    u8* rowBuffer;
    i32* convertBuffer;
    u32 rowBufferBytes;
};

// The bounds of the rows the tile-component's synthesis gives (its finest resolution
// after skipped levels).
J2kBounds J2kTileOutputRows(const J2kTileOutputSetup& setup);
// The tile-component's own scale (J2kUsesWidePath, J2kIrreversibleFractionBits).
J2kSampleScale J2kOwnSampleScale(const J2kTileOutputSetup& setup);
// One scale for irreversible tile-components whose rows are joined sample by sample (the
// inverse component transform): the wide path if any of them needs it, and the fewest
// fraction bits any of them can carry on that path.
J2kSampleScale J2kSharedSampleScale(const J2kTileOutputSetup* setups, u32 count);

struct J2kTileOutput {
    J2kTileOutputSetup setup;
    bool wide;
    u32 width, height;        // synthesised rows
    u32 rowsDone;
    u32 outX0, outY0;         // the tile's first output sample in the component
    void* synthesised;        // one row, i16 or i32
    i32* converted;           // one row of delivered values; may be `synthesised`
    bool ownsSynthesised;     // allocated, not a working-memory row
    J2kSampleFormat format;
    J2kBandRows bands;
    J2kSynthesis* synthesis;
    J2kRowScaler scaler;
    bool ready;
};

// Widens `n` i16 samples at the start of `row` into n i32 samples, in place (from the
// end, through byte copies so that the two views of the row do not alias).
void J2kWidenRowInPlace(void* row, u32 n);

// -1 without memory, or the synthesis' code.
i32 J2kTileOutputCreate(J2kTileOutput* out, const J2kTileOutputSetup& setup);
void J2kTileOutputRelease(J2kTileOutput* out);

// True while rows remain that reach the region.
bool J2kTileOutputPending(const J2kTileOutput& out);
// Synthesises the next row into out->synthesised (0 or a negative code).
i32 J2kTileOutputSynthesise(J2kTileOutput* out);
// Converts, scales and delivers the row in out->synthesised.
i32 J2kTileOutputDeliver(J2kTileOutput* out);
