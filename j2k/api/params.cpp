/*
 * Reads and sets the numbered parameters. J2kGetParam checks handle, component and tile, then
 * ReadValue picks the value by id; J2kSetParam checks per id and stores into the image record,
 * decoding state, pixel output or handle. A scale change passes through SetScale, which has the
 * image record's output sizes set and then copies them, so that parameters 1 and 2 report the new
 * size. Parameter 25 replaces stream and view together.
 */
#include "j2k/codestream/integer_math.h"
#include <bit>

#include "j2k/api/handle.h"
#include "j2k/api/handle_io.h"
#include "j2k/api/j2k.h"
#include "j2k/api/results.h"
#include "j2k/boxes/boxes.h"
#include "j2k/codestream/output_scale.h"
#include "j2k/memory/memory.h"
#include "j2k/stream/stream.h"

namespace {

constexpr i32 kLastParam = 75;

// Ids answered with kJ2kUnsupported instead of kJ2kUnknownParam, for reading and setting alike.
bool IsUnsupported(i32 id) {
    return (id >= 40 && id <= 43) || id == 65 || id == 67;
}

// The sign test comes first: the most negative value would have a single bit set once cast to
// unsigned.
bool IsPowerOfTwo(intptr_t value) {
    return value > 0 && std::has_single_bit(static_cast<uintptr_t>(value));
}

// Values of one image, tile or tile-component (checks done by the caller).
i32 ReadValue(const J2kHandle* handle, i32 id, u32 tile, u32 component, intptr_t* out) {
    const J2kImage* image = handle->image;
    const J2kTile& t = image->tiles[tile];
    const J2kTileComponent& tc = t.components[component];
    switch (id) {
    case 1: *out = handle->decoding->outWidth[component]; return kJ2kOk;
    case 2: *out = handle->decoding->outHeight[component]; return kJ2kOk;
    case 3: *out = image->csiz; return kJ2kOk;
    case 4: *out = J2kPrecisionBits(image, component); return kJ2kOk;
    case 5: *out = J2kIsSigned(image, component) ? 1 : 0; return kJ2kOk;
    case 6: *out = image->xtsiz; return kJ2kOk;
    case 7: *out = image->ytsiz; return kJ2kOk;
    case 8: *out = image->tileCount; return kJ2kOk;
    case 9: *out = image->jp2; return kJ2kOk;
    case 10: *out = image->xsiz; return kJ2kOk;
    case 11: *out = image->ysiz; return kJ2kOk;
    case 12: *out = image->xosiz; return kJ2kOk;
    case 13: *out = image->yosiz; return kJ2kOk;
    case 14: *out = image->xtosiz; return kJ2kOk;
    case 15: *out = image->ytosiz; return kJ2kOk;
    case 16: *out = image->wideArithmetic; return kJ2kOk;
    case 20: *out = handle->decoding->colourCode; return kJ2kOk;
    case 21: *out = handle->decoding->bigEndianSamples; return kJ2kOk;
    case 26: *out = image->oneBitScaling; return kJ2kOk;
    case 50: *out = reinterpret_cast<intptr_t>(handle->pixelOutput->pixel); return kJ2kOk;
    case 51: *out = reinterpret_cast<intptr_t>(handle->pixelOutput->context); return kJ2kOk;
    case 52: *out = reinterpret_cast<intptr_t>(handle->abort); return kJ2kOk;
    case 53: *out = reinterpret_cast<intptr_t>(handle->abortContext); return kJ2kOk;
    // Bit 0 tells of SOP and bit 1 of EPH, so a tile with both gives 3.
    case 60: *out = (t.sop ? 1 : 0) | (t.eph ? 2 : 0); return kJ2kOk;
    case 61: *out = t.progression; return kJ2kOk;
    case 62: *out = t.layers; return kJ2kOk;
    case 63:
    case 64:
    case 66: return kJ2kUnsupported;
    case 70: *out = tc.quant.guardBits; return kJ2kOk;
    case 71: *out = tc.coding.reversible; return kJ2kOk;
    case 72: *out = tc.coding.levels; return kJ2kOk;
    // Block sizes are kept as exponents: 6 is returned as 64.
    case 73: *out = intptr_t{1} << tc.coding.blockWidthExp; return kJ2kOk;
    case 74: *out = intptr_t{1} << tc.coding.blockHeightExp; return kJ2kOk;
    case 75: *out = tc.coding.style; return kJ2kOk;
    // Ids that can be set but not read, such as 23 to 25, end here as unknown.
    default: return IsUnsupported(id) ? kJ2kUnsupported : kJ2kUnknownParam;
    }
}

// Parameters 23 and 24 each change one factor and keep the other; a factor still at 0 counts as 1.
u32 CurrentOr1(u32 factor) {
    return factor != 0 ? factor : 1;
}

// Copies the output sizes of the current scale into the decoding state and the output choice.
void TakeScale(J2kHandle* handle) {
    const J2kImage* image = handle->image;
    J2kDecodingState* decoding = handle->decoding;
    for (u32 c = 0; c < decoding->components; ++c) {
        decoding->outWidth[c] = image->outputWidth[c];
        decoding->outHeight[c] = image->outputHeight[c];
    }
    J2kOutputChoice* output = handle->output;
    output->reduction = image->reduction;
    output->enlargement = image->enlargement;
    output->maxRemainingReduction = image->largestAveragingFactor;
    output->maxOutputWidth = image->largestOutputWidth;
    output->plain = (image->reduction == 1 && image->enlargement == 1) ? 1 : 0;
}

// A reduction larger than a component's width or height at scale 1 leaves it empty.
bool ReductionFits(const J2kImage* image, u32 reduction) {
    for (u32 c = 0; c < image->csiz; ++c) {
        // With xsiz 17, xosiz 0 and xrsiz 2 the width is 9 - 0 = 9, so a reduction of 8 fits it
        // and 16 does not.
        u64 width = CeilDiv(image->xsiz, image->xrsiz[c]) - CeilDiv(image->xosiz, image->xrsiz[c]);
        u64 height = CeilDiv(image->ysiz, image->yrsiz[c]) - CeilDiv(image->yosiz, image->yrsiz[c]);
        if (reduction > width || reduction > height) return false;
    }
    return true;
}

i32 SetScale(J2kHandle* handle, u32 reduction, u32 enlargement) {
    i32 result =
        J2kSetOutputScale(handle->image, reduction, enlargement, handle->boxes.palette != nullptr);
    // On failure the decoding state and output choice keep their earlier values.
    if (result != kJ2kOk) return result;
    TakeScale(handle);
    return kJ2kOk;
}

// Parameter 25: rebuilds the stream and the view when the mode changes.
i32 SetStreamMode(J2kHandle* handle, u32 mode) {
    if (mode == handle->stream->mode) return kJ2kOk;
    J2kStream* stream = nullptr;
    // The new pair is built in full before the old one goes, so running out of memory leaves the
    // handle with its former stream and view.
    i32 result =
        J2kStreamCreate(handle->memory, handle->reader, mode, kJ2kStreamBlockSize, &stream);
    if (result != kJ2kOk) return result;
    J2kView* view = J2kViewCreate(handle->memory, stream);
    if (view == nullptr) {
        // The new stream is not yet in the handle, so nothing else would free it.
        J2kStreamDestroy(stream);
        return kJ2kNoMemory;
    }
    // The view goes before the stream it was built on. The handle's boxIo and csInput need no
    // change because their read context is the handle.
    J2kViewDestroy(handle->view);
    J2kStreamDestroy(handle->stream);
    handle->stream = stream;
    handle->view = view;
    return kJ2kOk;
}

} // namespace

i32 J2kGetParam(J2kHandle* handle, i32 id, intptr_t* outValue, i32 tile, i16 component) {
    if (!J2kHandleValid(handle)) return kJ2kBadHandle;
    if (outValue == nullptr) return kJ2kNullArgument;
    const J2kImage* image = handle->image;
    if (image == nullptr) return kJ2kBadHandle;
    // Component and tile are checked whatever the id, so even image-wide values such as 3 need
    // both in range.
    if (component < 0 || static_cast<u32>(component) >= image->csiz) return kJ2kBadComponent;
    // The caller's index is a place in the decoding order; with order {2, 0, 1}, component 0 reads
    // the values of component 2.
    u32 mapped = handle->decoding->order[component];
    if (tile < 0 || static_cast<u32>(tile) >= image->tileCount) return kJ2kBadTile;
    if (image->tiles == nullptr) return kJ2kBadHandle;
    if (id > kLastParam) return kJ2kUnknownParam;
    return ReadValue(handle, id, static_cast<u32>(tile), mapped, outValue);
}

i32 J2kSetParam(J2kHandle* handle, i32 id, intptr_t value) {
    if (!J2kHandleValid(handle)) return kJ2kBadHandle;
    J2kImage* image = handle->image;
    switch (id) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 60:
    case 61:
    case 62:
    case 70:
    case 71:
    case 72:
    case 73:
    case 74:
    case 75:
    case 76: return kJ2kReadOnly;
    case 16:
        // Can only be switched on: 0 is accepted but clears nothing. Parameter 26 works the same
        // way.
        if (value != 0) image->wideArithmetic = 1;
        return kJ2kOk;
    case 20: {
        // Nothing is stored: a known code that differs from the current one gives
        // kJ2kColourMismatch, so setting serves as a check.
        bool known =
            value == 10 || value == 20 || value == 30 || value == 40 || value == 50 || value == 60;
        if (!known) return kJ2kBadValue;
        return static_cast<u32>(value) == handle->decoding->colourCode ? kJ2kOk
                                                                       : kJ2kColourMismatch;
    }
    case 21:
        if (value != 0 && value != 1) return kJ2kBadValue;
        handle->decoding->bigEndianSamples = static_cast<u8>(value);
        return kJ2kOk;
    case 23: {
        if (!IsPowerOfTwo(value)) return kJ2kBadValue;
        // The limit is tested before the cast, which would cut 2^32 to 0 where intptr_t has 64
        // bits.
        if (value > 0x80000000 || !ReductionFits(image, static_cast<u32>(value)))
            return kJ2kBadScale;
        return SetScale(handle, static_cast<u32>(value), CurrentOr1(image->enlargement));
    }
    case 24: {
        // The limit comes first, so 48 gives kJ2kBadScale while 3 gives kJ2kBadValue.
        if (value > 32) return kJ2kBadScale;
        if (!IsPowerOfTwo(value)) return kJ2kBadValue;
        return SetScale(handle, CurrentOr1(image->reduction), static_cast<u32>(value));
    }
    // Any non-zero value chooses the cached mode.
    case 25: return SetStreamMode(handle, value != 0 ? kJ2kStreamCached : kJ2kStreamDirect);
    case 26:
        if (value != 0) image->oneBitScaling = 1;
        return kJ2kOk;
    // Call-back pointers and contexts are stored as given, null included.
    case 50: handle->pixelOutput->pixel = reinterpret_cast<J2kPixelFn>(value); return kJ2kOk;
    case 51: handle->pixelOutput->context = reinterpret_cast<void*>(value); return kJ2kOk;
    case 52: handle->abort = reinterpret_cast<J2kAbortFn>(value); return kJ2kOk;
    case 53: handle->abortContext = reinterpret_cast<void*>(value); return kJ2kOk;
    default: return IsUnsupported(id) ? kJ2kUnsupported : kJ2kUnknownParam;
    }
}
