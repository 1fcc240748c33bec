// tRawImage: a raw 8-bit image, one byte a pixel (colour ids or palette indices), over a
// counted byte buffer. Images are handed to the image groups in this form and drawn from
// it by the raw-image blits.
#pragma once

#include "graphics/canvas/byte_matrix.h"
#include "kernel/counted_ref.h"
#include "kernel/heap_object.h"
#include "kernel/types.h"

class tSerialize;

// Width in the low 16 bits, height in the high 16 bits.
constexpr u32 PackImageSize(u32 width, u32 height) { return (width & 0xFFFF) | (height << 16); }

struct tRawImage : tHeapObject {
    tPixelData data; // width x height bytes, rows packed; null for an empty image
    u16 width = 0;
    u16 height = 0;

    tRawImage() = default;
    // An image of the packed size sharing `pixels` (counted when it is a heap block).
    tRawImage(u32 packedSize, u8* pixels);

    // A new size: width x height fresh bytes (zeroed) when both halves are non-zero,
    // otherwise no data. False, leaving an empty image, when the heap cannot serve it.
    bool SetPackedSize(u32 packedSize);
    u32 PackedSize() const { return PackImageSize(width, height); }
    u32 ByteCount() const { return u32(width) * height; }
    bool IsEmpty() const { return width == 0 || height == 0 || !data; }

    // Stream form: u16 width, u16 height, then width x height bytes.
    void Write(tSerialize& s) const;
    // False, leaving the image as it was, when the stream ends early or the heap cannot
    // hold the pixels.
    bool Read(tSerialize& s);
};

// `out` := `source` at half its size (rounded up): each pixel the first pixel of its 2 x 2
// block that is not transparent (value 1), else 1. False, leaving `out` empty, for an
// empty source or when the heap cannot hold the pixels.
bool HalveRawImage(const tRawImage& source, tRawImage& out);

using tRawImageRef = tCountedRef<tRawImage, &DeleteObject<tRawImage>>;
