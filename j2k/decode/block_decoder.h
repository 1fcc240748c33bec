// Tier-1 decoding of one code-block for the sub-band rows: the received bytes gathered in
// layer order, decoded to signed values carrying one bit below the lowest bit-plane.
#pragma once

#include "j2k/codestream/codestream_io.h"
#include "kernel/types.h"

struct J2kTier1Tables;
struct J2kCodeBlock;

// Storage for one code-block decode: the tables (built), tier-1 state words and
// magnitudes (J2kTier1ScratchWords) and the decoded values.
struct J2kBlockStorage {
    J2kTier1Tables* tables;
    u32* scratch;
    u64 scratchWords;
    i32* values;
    u64 valueCount;
};

struct J2kBlockDecoder {
    J2kCsAllocator memory;
    const J2kCsInput* input;
    J2kTier1Tables* tables;   // the reserved ones, or built by J2kBlockDecoderCreate
    bool ownsTables;
    u8* bytes;                // grown to the largest code-block met
    u64 byteCapacity;
    J2kBlockStorage reserved; // from the working memory (not released)
    u32* scratch;             // grown for a code-block larger than the reserved storage
    u64 scratchCapacity;
    i32* values;              // likewise
    u64 valueCapacity;
    u32* segmentLengths;
    u64 segmentCapacity;
};

struct J2kBlockCodingValues {
    u8 band;          // kJ2kBandLL .. kJ2kBandHH
    u8 style;
    u8 magnitudeBits;
    u8 roiShift;
};

// `reserved` (its pointers may be null) is used for every code-block that fits it; its
// tables when given. -1 when tables cannot be allocated.
i32 J2kBlockDecoderCreate(J2kBlockDecoder* decoder, J2kCsAllocator memory, const J2kCsInput* input,
                          J2kBlockStorage reserved);
void J2kBlockDecoderRelease(J2kBlockDecoder* decoder);

struct J2kTilePackets;

// Makes room at once for the received bytes and segment lengths of the tile's largest
// code-block (null: nothing to do), so that decoding its code-blocks grows nothing. 0,
// or -1 without memory.
i32 J2kBlockDecoderPrepare(J2kBlockDecoder* decoder, const J2kTilePackets* tile);

// Decodes `block` into the decoder's values: its height rows of its width values, row by
// row, in *out (null for an empty block). A block that received nothing comes out zero.
// 0, or -1 when its buffers cannot be allocated.
i32 J2kDecodeBlock(J2kBlockDecoder* decoder, const J2kCodeBlock& block, const J2kBlockCodingValues& values,
                   const i32** out);
