// The decoder handle: what J2kCreate builds and every operation works on.
//
// The handle, its decoding state (with seven per-component arrays), its pixel output and
// its output choice are one block, each part on a multiple of 8 bytes. The image and
// tile structure (j2k/codestream/) and the box tables (j2k/boxes/) hang from it.
#pragma once

#include "j2k/api/j2k.h"
#include "kernel/types.h"

struct J2kMemory;
struct J2kReader;
struct J2kStream;
struct J2kView;
struct J2kImage;      // SIZ values, tile records (j2k/codestream/)
struct J2kBoxTables;  // boxes, colour specifications, palette, COM segments (j2k/boxes/)

inline constexpr u32 kJ2kMagic = 0x10932;

// Colour codes of parameter 20 (plus 1 each when a palette is present).
inline constexpr u32 kJ2kGrey = 10;
inline constexpr u32 kJ2kSrgb = 20;
inline constexpr u32 kJ2kSycc = 30;
inline constexpr u32 kJ2kIcc = 40;
inline constexpr u32 kJ2kCmyk = 50;
inline constexpr u32 kJ2kLab = 60;

struct J2kDecodingState {
    u32 components;
    u32 colourCode;          // 10 .. 60, without the palette's + 1
    u8 palettePresent;
    u8 componentTransform;   // cleared by J2kDisableComponentTransform
    u8 bigEndianSamples;     // parameter 21
    u32 lab[7];              // RL, OL, RA, OA, RB, OB, IL
    // Per component (components entries each):
    u32* outWidth;           // output size at the current scale
    u32* outHeight;
    u32* regionX0;           // the decode's region in output samples
    u32* regionX1;
    u32* regionY0;
    u32* regionY1;
    u32* order;              // decoding order: component number of each index
};

struct J2kPixelOutput {
    J2kPixelFn pixel;        // parameter 50
    void* context;           // parameter 51
};

struct J2kOutputChoice {
    u32 plain;               // 1 at scale 1
    u32 reduction;           // parameter 23
    u32 enlargement;         // parameter 24
    u32 maxRemainingReduction;
    u32 maxOutputWidth;
    void* buffer0;           // filled by each decode
    void* buffer1;
};

// One resolution kind of the res box: v num, v den, v exp, h num, h den, h exp.
struct J2kResolutionRecord {
    u16 verticalNumerator;
    u16 verticalDenominator;
    i8 verticalExponent;
    u16 horizontalNumerator;
    u16 horizontalDenominator;
    i8 horizontalExponent;
};

struct J2kHandle {
    u32 magic;               // kJ2kMagic while valid
    J2kMemory* memory;
    J2kImage* image;
    J2kReader* reader;
    J2kStream* stream;
    J2kView* view;           // the parsers read through it
    u32 codestreamPosition;  // 0 for a raw code-stream
    J2kAbortFn abort;        // parameter 52
    void* abortContext;      // parameter 53
    J2kDecodingState* decoding;
    J2kPixelOutput* pixelOutput;
    J2kOutputChoice* output;
    J2kBoxTables* boxes;
    J2kResolutionRecord capture;  // defaults: numerators 0, denominators 1, exponents 0
    J2kResolutionRecord display;
    u8 isJp2;                // parameter 9
    u8 wideArithmetic;       // parameter 16
    u8 oneBitScaling;        // parameter 26
};

// True when the handle is non-null and carries the magic.
inline bool J2kHandleValid(const J2kHandle* handle)
{
    return handle != nullptr && handle->magic == kJ2kMagic;
}
