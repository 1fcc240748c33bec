// Delivery of reconstructed rows to the pixel call-back.
//
// A row arrives as 32-bit samples already at the component's precision (level-shifted,
// clipped, scaled). Delivery feeds every channel of the channel table that the component
// supplies: a direct channel takes the samples as they are, a palette column maps each
// sample as an index (past the last entry clamped to it, below 0 to the first) and
// carries the column's own depth and sign. The channel definitions move a channel
// associated with colour n to place n - 1 (R, G, B as 0, 1, 2), each by swapping it with
// the channel there, definition by definition, as libopenjp2 delivers them. Samples are packed to 1, 2 or 4 bytes by depth (nothing above
// 32 bits) in the chosen byte order, cut to the region and handed over with row and
// column counted from the region's origin.
#pragma once

#include "j2k/api/j2k.h"
#include "j2k/boxes/box_tables.h"
#include "kernel/types.h"

struct J2kRowSink {
    J2kPixelFn pixel;           // null: rows are dropped
    void* context;
    const J2kChannel* channels; // the channel table, count entries
    u32 channelCount;
    const J2kPalette* palette;  // null without a palette
    u8 bigEndian;
    u8* packed;                 // room for the widest row at 4 bytes a sample
    const u32* places;          // delivered channel number of each table entry; null: as is
};

// The region of one component in its output samples.
struct J2kRowRegion {
    u32 x0, x1, y0, y1;
};

// Bytes a sample of `bits` takes when delivered: 1, 2, 4, or 0 above 32 bits.
u32 J2kDeliveredBytes(u32 bits);

// Output channel number of table entry `index`.
u32 J2kDeliveredChannel(const J2kRowSink& sink, u32 index);

// The places of `count` channels under `definitions` (into `places`, count entries;
// `scratch` holds count words).
void J2kChannelPlaces(const J2kChannelDefinition* definitions, u32 definitionCount, u32 count, u32* places,
                      u32* scratch);

// Delivers row `y` of component `component` whose `count` samples start at output
// column `x` (precision `bits`). Parts outside `region` are dropped.
void J2kDeliverRow(const J2kRowSink& sink, u32 component, u32 bits, const i32* samples,
                   u32 x, u32 y, u32 count, const J2kRowRegion& region);
