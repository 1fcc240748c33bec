// Tier-1 decoding of one code-block: the bit-plane coding passes over the MQ decoder
// and the raw (bypass) segments, from the bytes the packets delivered to signed
// coefficients.
#pragma once

#include "j2k/codestream/band_kind.h"
#include "j2k/tier1/tier1_tables.h"
#include "kernel/types.h"

// The decoder writes one byte in front of the data and two behind it (and restores
// nothing there): the buffer holding the data must have room for them.
inline constexpr u32 kJ2kTier1PadFront = 1;
inline constexpr u32 kJ2kTier1PadBack = 2;

struct J2kCodeBlockCoding {
    u32 width, height;      // samples; each 1..1024, width * height at most 4096
    u8 band;                // kJ2kBandLL .. kJ2kBandHH
    u8 style;               // code-block style bits (kJ2kStyle...)
    u8 magnitudeBits;       // Mb of the sub-band
    u8 missingBitPlanes;    // from the zero-bit-plane tag tree
    u8 roiShift;            // the component's ROI shift s
};

struct J2kCodeBlockData {
    // The bytes received, all layers read, in layer order. data[-1], data[length] and
    // data[length + 1] must be writable (see the pads above); the bytes inside are put
    // back as they were when the decode returns.
    u8* data;
    u32 length;
    // Announced bytes of each codeword segment (summed over the layers it spans), in
    // order. Segments past `length` are cut short (decoded as far as their bytes go);
    // passes beyond the last listed segment are not decoded.
    const u32* segmentLengths;
    u32 segmentCount;
    u32 passes;             // coding passes received
};

// The u32 words of scratch a code-block of this size needs.
u32 J2kTier1ScratchWords(u32 width, u32 height);

// The most passes the codeword segment beginning at pass `firstPass` can hold under the
// code-block style (D.6): 1 with termination on each pass, with bypass 10 for the first
// segment, then 2 (a raw significance and refinement pair) or 1 (an MQ cleanup pass);
// otherwise all passes (0xFFFFFFFF).
u32 J2kTier1SegmentPasses(u8 style, u32 firstPass);

// Decodes a code-block into `out` (height rows of width values, `outStride` values
// apart): sign applied to a magnitude that carries one bit below the lowest bit-plane
// (twice the coefficient, reconstructed at the middle of the interval left open), the
// ROI shift already undone (magnitudes at or above 2^s shifted down by s; the
// dequantiser does not shift again). `scratch` holds J2kTier1ScratchWords words.
// A code-block whose bit-planes (Mb + s - missing) exceed 30, or that has no
// bit-plane, comes out zero. Returns the number of passes decoded.
u32 J2kTier1Decode(const J2kTier1Tables* tables, const J2kCodeBlockCoding* coding,
                   const J2kCodeBlockData* data, u32* scratch, i32* out, u32 outStride);
