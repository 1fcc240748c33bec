// The decoder handle: what J2kCreate builds and every operation works on.
//
// The handle, its decoding state (with seven per-component arrays), its pixel output and
// its output choice are one block, each part on a multiple of 8 bytes. The image and
// tile structure (j2k/codestream/) hangs from it; the box tables (j2k/boxes/) are in it.
// The image record keeps the flags of parameters 9, 16 and 26 and the output scale.
#pragma once

#include "j2k/api/j2k.h"
#include "j2k/boxes/box_io.h"
#include "j2k/boxes/box_tables.h"
#include "j2k/codestream/codestream_io.h"
#include "j2k/codestream/image_record.h"
#include "kernel/types.h"

struct J2kMemory;
struct J2kReader;
struct J2kStream;
struct J2kView;

inline constexpr u32 kJ2kMagic = 0x10932;

struct J2kDecodingState {
    u32 components;
    u32 colourCode; // parameter 20 (with the palette's + 1)
    u8 palettePresent;
    u8 componentTransform; // cleared by J2kDisableComponentTransform
    u8 bigEndianSamples;   // parameter 21
    // Per component (components entries each):
    u32* outWidth; // output size at the current scale
    u32* outHeight;
    u32* regionX0; // the decode's region in output samples
    u32* regionX1;
    u32* regionY0;
    u32* regionY1;
    u32* order; // decoding order: component number of each index
};

struct J2kPixelOutput {
    J2kPixelFn pixel; // parameter 50
    void* context;    // parameter 51
};

struct J2kOutputChoice {
    u32 plain;       // 1 at scale 1
    u32 reduction;   // parameter 23
    u32 enlargement; // parameter 24
    u32 maxRemainingReduction;
    u32 maxOutputWidth;
    void* buffer0; // filled by each decode
    void* buffer1;
};

struct J2kHandle {
    u32 magic; // kJ2kMagic while valid
    J2kMemory* memory;
    J2kImage* image;
    J2kReader* reader;
    J2kStream* stream;
    J2kView* view;          // the parsers read through it
    u32 codestreamPosition; // 0 for a raw code-stream
    J2kAbortFn abort;       // parameter 52
    void* abortContext;     // parameter 53
    J2kDecodingState* decoding;
    J2kPixelOutput* pixelOutput;
    J2kOutputChoice* output;
    J2kBoxTables boxes; // with the resolution records
    // The layers' ways to the input and the memory record, all through this handle.
    J2kBoxIo boxIo;
    J2kCsInput csInput;
    J2kCsAllocator csMemory;
    u64 firstSot;        // the first tile-part behind the main header
    void* workingMemory; // the tiles' records and buffers (one block)
    // What the last comment and colour specification queries handed out.
    u8* commentText;
    i32* colourList;
};

// True when the handle is non-null and carries the magic.
inline bool J2kHandleValid(const J2kHandle* handle) {
    return handle != nullptr && handle->magic == kJ2kMagic;
}
