/*
 * Switches off the component transform, answers precinct and resolution queries and starts a
 * whole-image decode. The two queries check their arguments before they look anything up and write
 * their outputs only on success.
 */
#include "j2k/api/handle.h"
#include "j2k/api/j2k.h"
#include "j2k/api/results.h"
#include "j2k/boxes/boxes.h"

i32 J2kDisableComponentTransform(J2kHandle* handle) {
    if (!J2kHandleValid(handle) || handle->image == nullptr) return kJ2kBadHandle;
    handle->decoding->componentTransform = 0;
    return kJ2kOk;
}

i32 J2kGetPrecinctSize(J2kHandle* handle, i32* outWidthExponent, i32* outHeightExponent, i32 tile,
                       i16 component, i32 level) {
    if (!J2kHandleValid(handle)) return kJ2kBadHandle;
    if (outWidthExponent == nullptr || outHeightExponent == nullptr) return kJ2kNullArgument;
    const J2kImage* image = handle->image;
    if (image == nullptr || image->tiles == nullptr) return kJ2kBadHandle;
    if (component < 0 || static_cast<u32>(component) >= image->csiz) return kJ2kBadComponent;
    if (tile < 0 || static_cast<u32>(tile) >= image->tileCount) return kJ2kBadTile;
    // The component number indexes the image directly here, not through the decoding order that
    // J2kGetParam applies.
    const J2kCodingValues& coding = image->tiles[tile].components[component].coding;
    // A level equal to levels is valid: five decomposition levels give resolutions 0 to 5.
    if (level < 0 || level > coding.levels) return kJ2kBadLevel;
    // One byte holds both exponents, width in the low four bits: 0x87 means 2^7 wide and 2^8 high.
    u8 stored = coding.precincts[level];
    *outWidthExponent = stored & 0x0F;
    *outHeightExponent = stored >> 4;
    return kJ2kOk;
}

i32 J2kGetResolution(J2kHandle* handle, i32* outVertical, i32* outHorizontal, i32* outRaw, i32 unit,
                     i32 which) {
    if (!J2kHandleValid(handle)) return kJ2kBadHandle;
    if (outVertical == nullptr || outHorizontal == nullptr) return kJ2kNullArgument;
    if (which != 0 && which != 1) return kJ2kBadResolutionKind;
    if (unit < 0 || unit > 2) return kJ2kBadUnit;
    // Passed to the lookup even when the caller gives no outRaw, which is optional.
    i32 raw[6] = {};
    u32 vertical = 0;
    u32 horizontal = 0;
    i32 result = J2kBoxResolution(&handle->boxes, static_cast<u32>(which), static_cast<u32>(unit),
                                  &vertical, &horizontal, raw);
    if (result != kJ2kOk) return result;
    *outVertical = static_cast<i32>(vertical);
    *outHorizontal = static_cast<i32>(horizontal);
    if (outRaw != nullptr)
        for (int i = 0; i < 6; ++i)
            outRaw[i] = raw[i];
    return kJ2kOk;
}

i32 J2kDecode(J2kHandle* handle) {
    // Equal bounds on both axes select the whole image.
    return J2kDecodeRegion(handle, 0, 0, 0, 0);
}
