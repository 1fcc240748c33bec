// The tier-1 decoder's entry points as the block decoder calls them. tier1.h and the
// packet records' header both name the band kinds, so no file includes the two: this
// one wraps the tier-1 calls in plain arguments.
#pragma once

#include "kernel/types.h"

struct J2kTier1Tables;

struct J2kTier1Call {
    u32 width, height;
    u8 band, style, magnitudeBits, missingBitPlanes, roiShift;
    u8* data;                    // with the tier-1 pads around it
    u32 length;
    const u32* segmentLengths;
    u32 segmentCount;
    u32 passes;
};

u32 J2kTier1PadBytes();          // front + back
u32 J2kTier1PadFrontBytes();
u32 J2kTier1Scratch(u32 width, u32 height);
void J2kTier1Run(const J2kTier1Tables* tables, const J2kTier1Call& call, u32* scratch, i32* out, u32 stride);
