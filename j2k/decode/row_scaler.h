// Output scale of a tile-component's rows: block averaging by the reduction left after
// the skipped levels, then linear enlargement.
//
// Averaging groups start at the tile-component's first sample; the tile's output size
// (fixed by the scale) says how many groups there are, the last one taking the samples
// that remain. Columns of a group are averaged (truncating); the rows of a block are
// folded into a running mean (mean * k + row) / (k + 1). Enlargement by f interpolates
// a + (b - a) * t / f between neighbouring rows, then samples, repeating the last; rows
// come one source row late and f more rows follow the last.
#pragma once

#include "j2k/codestream/codestream_io.h"
#include "kernel/types.h"

struct J2kRowScaler {
    // Receives each output row (outWidth samples) with its row number in the tile.
    i32 (*emit)(void* context, const i32* row, u32 y);
    void* context;
    u32 inWidth, inHeight;     // synthesised rows
    u32 factor, enlargement;
    u32 groupsAcross, groupsDown;  // averaged size
    u32 outWidth;              // groupsAcross * enlargement
    u32 rowsIn, foldedRows, nextOut;
    bool haveKept;
    // Null where the scale does not use them (averaging: mean and averaged;
    // enlargement: kept, mixed and wide).
    i32* mean;                 // groupsAcross
    i32* averaged;             // groupsAcross
    i32* kept;                 // groupsAcross
    i32* mixed;                // groupsAcross
    i32* wide;                 // outWidth
};

// outWidth and outHeight: the tile-component's output size at this scale. -1 without
// memory.
i32 J2kRowScalerCreate(J2kRowScaler* scaler, J2kCsAllocator memory, u32 inWidth, u32 inHeight, u32 factor,
                       u32 enlargement, u32 outWidth, u32 outHeight);
void J2kRowScalerRelease(J2kRowScaler* scaler, J2kCsAllocator memory);
// Takes the next synthesised row; emits what it completes. The emit's non-zero result.
i32 J2kRowScalerPush(J2kRowScaler* scaler, const i32* row);
