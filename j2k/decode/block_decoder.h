// Tier-1 decoding of one code-block for the sub-band rows: the received bytes gathered in
// layer order, decoded to signed values carrying one bit below the lowest bit-plane.
#pragma once

#include "j2k/codestream/codestream_io.h"
#include "kernel/types.h"

struct J2kTier1Tables;
struct J2kCodeBlock;

struct J2kBlockDecoder {
    J2kCsAllocator memory;
    const J2kCsInput* input;
    J2kTier1Tables* tables;   // built by J2kBlockDecoderCreate
    u8* bytes;                // grown to the largest code-block met
    u64 byteCapacity;
    u32* reserved;            // tier-1 storage from the working memory (not released)
    u64 reservedWords;
    u32* scratch;             // grown for a code-block larger than the reserved storage
    u64 scratchCapacity;
    u32* segmentLengths;
    u64 segmentCapacity;
};

struct J2kBlockCodingValues {
    u8 band;          // kJ2kBandLL .. kJ2kBandHH
    u8 style;
    u8 magnitudeBits;
    u8 roiShift;
};

// `reserved` (`reservedWords` u32 words, may be null) is the tier-1 storage used for every
// code-block that fits it. -1 when the tables cannot be allocated.
i32 J2kBlockDecoderCreate(J2kBlockDecoder* decoder, J2kCsAllocator memory, const J2kCsInput* input,
                          u32* reserved, u64 reservedWords);
void J2kBlockDecoderRelease(J2kBlockDecoder* decoder);

// Decodes `block` into `out` (its height rows of its width values, `stride` apart). A block
// that received nothing is cleared. 0, or -1 when its buffers cannot be allocated.
i32 J2kDecodeBlock(J2kBlockDecoder* decoder, const J2kCodeBlock& block, const J2kBlockCodingValues& values,
                   i32* out, u32 stride);
