// A bitmap's pixels as the row copiers address them: a data pointer, the row pitch in
// pixels (nibbles at 4 bpp, bytes at 8 bpp) and the size. Callers keep every access
// inside width x height.
#pragma once

#include "graphics/canvas/byte_matrix.h"
#include "kernel/types.h"

struct tPixelPlane {
    u8* data = nullptr;
    u32 pitch = 0; // pixels a row, the spare nibble of odd 4-bpp widths included
    i32 width = 0;
    i32 height = 0;
    bool bpp8 = false;

    bool HasPixels() const { return data != nullptr && width > 0 && height > 0; }
    bool Contains(i64 x, i64 y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Nibble index (4 bpp) or byte index (8 bpp) from the data pointer.
    u32 Index(i32 x, i32 y) const { return pitch * u32(y) + u32(x); }

    u8 Get(i32 x, i32 y) const {
        return bpp8 ? data[Index(x, y)] : tByteMatrix::GetNibble(data, Index(x, y));
    }
    void Put(i32 x, i32 y, u8 value) const {
        if (bpp8) {
            data[Index(x, y)] = value;
        } else {
            tByteMatrix::PutNibble(data, Index(x, y), value);
        }
    }
};

inline tPixelPlane PlaneOf(const tByteMatrix& m) {
    tPixelPlane p;
    p.data = m.data.Get();
    p.pitch = m.pixelsPerRow;
    p.width = m.width > 0 ? m.width : 0;
    p.height = m.height;
    p.bpp8 = m.is8bpp != 0;
    return p;
}
