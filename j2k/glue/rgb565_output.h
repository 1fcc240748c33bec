// The pixel call-back of the image glue: rows of decoded samples into a 16-bit RGB565
// frame buffer (red in bits 15-11, green in bits 10-5, blue in bits 4-0).
#pragma once

#include "kernel/types.h"

// How one drawn channel's samples arrive: 1, 2 or 4 bytes each in the host's byte order
// (by precision), `bits` of precision, signed or not, and, for a channel with fewer
// samples than the frame's pixels (a subsampled component), how many pixels across and
// down each sample covers.
struct J2kFrameChannel {
    u8 bytes = 1;
    u8 bits = 8;
    bool isSigned = false;
    u32 repeatX = 1, repeatY = 1;
};

// The pixel call-back's context.
struct J2kFrameTarget {
    u16* frame = nullptr;
    u32 stride = 0; // pixels a row; also the frame's width
    u32 height = 0; // rows
    bool grey = false; // one channel: channel 0 sets red, green and blue
    J2kFrameChannel channels[3]; // red, green and blue (channel 0 alone when grey)
};

// ORs `count` samples of `component` (the delivered channel) into row `row` from column
// `column` of the frame (a J2kFrameTarget): channel 0 into red, 1 into green, 2 into
// blue; in grey mode channel 0 into all three and no other channel. Each sample covers
// its channel's repeat of pixels. Pixels outside the frame are dropped. The frame must
// have been cleared before the first row.
void J2kPutRgb565(const void* samples, i32 component, i32 row, i32 column, i32 count,
                  void* context);
