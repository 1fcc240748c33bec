/*
 * Forwards plain arguments to the tier-1 decoder, regrouping a flat call into the two structures
 * that its decode function takes.
 */
#include "j2k/decode/tier1_call.h"

#include "j2k/tier1/tier1.h"

u32 J2kTier1PadBytes()
{
    return kJ2kTier1PadFront + kJ2kTier1PadBack;
}

u32 J2kTier1PadFrontBytes()
{
    return kJ2kTier1PadFront;
}

u32 J2kTier1Scratch(u32 width, u32 height)
{
    return J2kTier1ScratchWords(width, height);
}

void J2kTier1Run(const J2kTier1Tables* tables, const J2kTier1Call& call, u32* scratch, i32* out, u32 stride)
{
    // Filled by position: the order must follow the fields of J2kCodeBlockCoding, since two
    // swapped integers would still compile.
    J2kCodeBlockCoding coding{call.width, call.height, call.band, call.style, call.magnitudeBits,
                              call.missingBitPlanes, call.roiShift};
    J2kCodeBlockData data{call.data, call.length, call.segmentLengths, call.segmentCount, call.passes};
    J2kTier1Decode(tables, &coding, &data, scratch, out, stride);
}
