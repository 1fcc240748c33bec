// tByteMatrix: a bitmap of grey levels (or, at 8 bpp on sonar canvases, palette indices),
// used for the canvas's pixels and for every image.
//
// Layouts:
//   4 bpp: two pixels a byte, the even x in the high nibble; pixel (x, y) is byte
//          stride * y + x / 2. Each row has stride * 2 = pixelsPerRow nibbles (an odd
//          width leaves one spare nibble at the row's end).
//   8 bpp: one pixel a byte at stride * y + x.
// Nibble (4 bpp) or byte (8 bpp) indices are offsets from the data pointer:
// PixelIndex(x, y) = pixelsPerRow * y + x at 4 bpp, stride * y + x at 8 bpp.
#pragma once

#include "kernel/array.h"
#include "kernel/counted_ref.h"
#include "kernel/heap_object.h"
#include "kernel/types.h"

using tPixelData = tCountedRef<u8, &DeletePlainBlock>;

struct tByteMatrix : tHeapObject {
    tPixelData data; // held with a count when it is a heap block; the screen is not counted
    i16 width = 0;
    u16 height = 0;
    u32 stride = 0;       // bytes a row
    u32 pixelsPerRow = 0; // nibbles (4 bpp) or bytes (8 bpp) a row
    u8 is8bpp = 0;
    u8 flag2 = 0; // kept with the record, no meaning for drawing

    // Size and depth; stride and pixels per row follow. The data is not touched.
    void SetLayout(i32 w, i32 h, bool bpp8) {
        width = i16(w);
        height = u16(h);
        is8bpp = bpp8 ? 1 : 0;
        stride = bpp8 ? u32(w) : (u32(w) + 1) / 2;
        pixelsPerRow = (bpp8 ? 1 : 2) * stride;
    }

    u32 ByteCount() const { return stride * height; }
    bool HasPixels() const { return data.Get() != nullptr; }
    bool Contains(i32 x, i32 y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    u32 PixelIndex(i32 x, i32 y) const { return pixelsPerRow * u32(y) + u32(x); }

    // Pixel (x, y) in this bitmap's layout; the caller keeps it inside (Contains) and
    // the data present.
    u8 Get(i32 x, i32 y) const {
        const u8* p = data.Get();
        return is8bpp ? p[PixelIndex(x, y)] : GetNibble(p, PixelIndex(x, y));
    }
    void Put(i32 x, i32 y, u8 value) {
        u8* p = data.Get();
        if (is8bpp) {
            p[PixelIndex(x, y)] = value;
        } else {
            PutNibble(p, PixelIndex(x, y), value);
        }
    }

    // Nibble n of a 4-bpp area: byte n / 2, the high nibble for even n.
    static u8 GetNibble(const u8* base, u32 n) {
        const u8 b = base[n >> 1];
        return (n & 1) ? u8(b & 0x0F) : u8(b >> 4);
    }
    static void PutNibble(u8* base, u32 n, u8 value) {
        u8& b = base[n >> 1];
        b = (n & 1) ? u8((b & 0xF0) | (value & 0x0F)) : u8((b & 0x0F) | (value << 4));
    }
};

using tByteMatrixRef = tCountedRef<tByteMatrix, &DeleteObject<tByteMatrix>>;
