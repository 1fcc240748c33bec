// The image, tile and tile-component records read from a code-stream's headers.
//
// Coding values (COD/COC) and quantisation values (QCD/QCC) each remember who set them,
// so that a later segment overrides only values of an equal or lower setting level:
//     1 main-header COD/QCD, 2 main-header COC/QCC, 3 tile-part COD/QCD, 4 tile-part COC/QCC.
#pragma once

#include "j2k/codestream/codestream_io.h"
#include "j2k/codestream/cs_list.h"

struct J2kTier1Tables;

inline constexpr u32 kJ2kMaxLevels = 32;
inline constexpr u32 kJ2kMaxSubbands = 3 * kJ2kMaxLevels + 1;
inline constexpr u32 kJ2kMaxComponents = 16384;
inline constexpr u32 kJ2kMaxTiles = 65535;
inline constexpr u8 kJ2kNoPrecinctSizes = 0xFF;

// Code-block style bits (as in the segments and in parameter 75).
enum : u8 {
    kJ2kStyleBypass = 1,
    kJ2kStyleReset = 2,
    kJ2kStyleTerminateEachPass = 4,
    kJ2kStyleVerticallyCausal = 8,
    kJ2kStylePredictableTermination = 16,
    kJ2kStyleSegmentationSymbols = 32,
};

struct J2kCodingValues {
    u8 setBy;
    u8 levels;          // decomposition levels, 0..32
    u8 blockWidthExp;   // xcb + 2
    u8 blockHeightExp;  // ycb + 2
    u8 reversible;      // 1: 5/3 filter, 0: 9/7 filter
    u8 style;           // code-block style bits
    // Per resolution level: low nibble PPx, high nibble PPy (0xFF when not given).
    u8 precincts[kJ2kMaxLevels + 1];
};

struct J2kQuantValues {
    u8 setBy;
    u8 style;           // 0 none, 1 scalar derived, 2 scalar expounded
    u8 guardBits;
    u8 stepCount;       // step sizes the segment carried (1 for derived)
    // exponent << 11 | mantissa (mantissa 0 without quantisation)
    u16 steps[kJ2kMaxSubbands];
};

struct J2kTileComponent {
    u8 roiShift;
    J2kCodingValues coding;
    J2kQuantValues quant;
    // Bounds on the component's own sample grid (B-12).
    u32 x0, y0, x1, y1;
    // Output at the current scale (Part of the reduction split).
    u8 skippedLevels;     // decomposition levels not synthesised
    u32 averagingFactor;  // remaining reduction applied by block averaging
    u32 outputWidth, outputHeight;
};

struct J2kPocRecord {
    u8 resolutionStart, resolutionEnd, order;
    u16 componentStart, componentEnd, layerEnd;
};

struct J2kSegmentRef {
    u64 position;  // first payload byte
    u32 length;    // payload bytes
    u32 index;     // Zppm / Zppt / Ztlm, or the Rcom registration value for COM
};

struct J2kTilePartEntry {
    u16 tile;
    u32 length;  // Ptlm
};

struct J2kTile {
    u8 setBy;         // 1 main COD, 3 tile-part COD
    u8 progression;   // 0..4
    u16 layers;
    u8 mct;           // component transform asked for
    u8 sop, eph;
    u32 x0, y0, x1, y1;  // bounds on the reference grid (B-7)
    J2kTileComponent* components;
    // Progression changes: the main header's list until the tile's own POC arrives.
    J2kCsList poc;    // of J2kPocRecord (tile's own); empty: use the image's
    J2kCsList ppt;    // of J2kSegmentRef
    // Reading state for the packet layer.
    u32 tilePartsRead;
    u64 partPosition, partEnd, nextHeaderPosition;
};

struct J2kImage {
    J2kCsAllocator memory;
    u16 rsiz;
    u32 xsiz, ysiz, xosiz, yosiz, xtsiz, ytsiz, xtosiz, ytosiz;
    u16 csiz;
    i8* precision;  // bit count, negated for a signed component
    u8* xrsiz;
    u8* yrsiz;
    u32 tilesAcross, tilesDown, tileCount;

    // Main-header values, copied into every tile by J2kSetupTiles.
    J2kTile defaults;
    J2kTileComponent* defaultComponents;  // csiz records
    u8 sawCod, sawQcd, sawSiz;

    J2kTile* tiles;  // tileCount records, carved from the working memory
    void* workingMemory;
    u64 workingMemorySize;
    // Also carved from it (J2kSetupTiles), for every decode of the handle: row buffers of
    // rowBufferBytes each (four with the component transform, else one), and for the
    // largest code-block the main header allows its tier-1 storage and decoded values.
    u8* rowBuffers;
    u32 rowBufferCount;
    u32 rowBufferBytes;
    u32* blockScratch;
    u64 blockScratchWords;
    i32* blockValues;
    u64 blockValueCount;
    J2kTier1Tables* tier1Tables;  // the code-block decoder's tables, built with the tiles

    J2kCsList mainPoc;      // of J2kPocRecord
    J2kCsList ppm;          // of J2kSegmentRef, in Zppm order
    J2kCsList comments;     // of J2kSegmentRef (index = Rcom)
    // Of J2kSegmentRef: index Ztlm, position = its first entry, length = its entries.
    J2kCsList tlmSegments;
    J2kCsList tilePartIndex;  // of J2kTilePartEntry, in Ztlm order
    u32 ppmCursor;

    u8 jp2;              // parameter 9
    u8 wideArithmetic;   // parameter 16
    u8 oneBitScaling;    // parameter 26
    u8 mct;              // any tile asks for the component transform
    u8 maxLevels;        // largest decomposition level count of any tile-component

    // Output scale (parameters 23 and 24) and what it gives.
    u32 reduction, enlargement;
    u32 largestAveragingFactor, largestOutputWidth;
    u32* outputWidth;   // per component
    u32* outputHeight;  // per component
};

// Makes an empty image record through `memory` (-1 when it cannot be allocated).
i32 J2kImageCreate(const J2kCsAllocator* memory, J2kImage** out);
// Releases the record and everything it holds but the working memory block, which its
// owner releases. Null is ignored.
void J2kImageDestroy(J2kImage* image);

inline bool J2kIsSigned(const J2kImage* image, u32 c) { return image->precision[c] < 0; }
inline u32 J2kPrecisionBits(const J2kImage* image, u32 c) {
    return u32(image->precision[c] < 0 ? -image->precision[c] : image->precision[c]);
}
