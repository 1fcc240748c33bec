// The pixel call-back of the image glue: rows of 8-bit samples into a 16-bit RGB565
// frame buffer (red in bits 15-11, green in bits 10-5, blue in bits 4-0).
#pragma once

#include "kernel/types.h"

// The pixel call-back's context.
struct J2kFrameTarget {
    u16* frame = nullptr;
    u32 stride = 0; // pixels a row; also the frame's width
    u32 height = 0; // rows
    bool grey = false; // one channel: component 0 sets red, green and blue
};

// ORs `count` samples (one unsigned byte each) of `component` into row `row` from column
// `column` of the frame (a J2kFrameTarget): component 0 into red, 1 into green, 2 into
// blue; in grey mode component 0 into all three and no other component. Samples outside
// the frame are dropped. The frame must have been cleared before the first row.
void J2kPutRgb565(const void* samples, i32 component, i32 row, i32 column, i32 count,
                  void* context);
