/*
 * Keeps a raw image's size and its counted pixel buffer in step while it is sized, written or
 * read. SetPackedSize and Read differ on failure: the first gives up the old pixels before
 * allocating, while the second builds the new image aside and swaps it in at the end.
 */
#include "graphics/images/raw_image.h"

#include "kernel/array.h"
#include "kernel/heap.h"
#include "lib/serialize/serialize.h"

#include <cstring>

namespace {

// width x height zeroed bytes, or null.
u8* AllocatePixels(u32 width, u32 height) {
    const size_t bytes = size_t(width) * height;
    auto* p = static_cast<u8*>(MemAlloc(bytes));
    if (p) std::memset(p, 0, bytes);
    return p;
}

} // namespace

tRawImage::tRawImage(u32 packedSize, u8* pixels) {
    width = u16(packedSize);
    height = u16(packedSize >> 16);
    data.Assign(pixels);
}

bool tRawImage::SetPackedSize(u32 packedSize) {
    const u16 w = u16(packedSize);
    const u16 h = u16(packedSize >> 16);
    data.Reset();
    width = height = 0;
    // A size with one zero half is kept as given: 8 x 0 still reports width 8, with no buffer.
    if (w == 0 || h == 0) {
        width = w;
        height = h;
        return true;
    }
    u8* pixels = AllocatePixels(w, h);
    if (!pixels) return false;
    data.Assign(pixels);
    width = w;
    height = h;
    return true;
}

void tRawImage::Write(tSerialize& s) const {
    s << width << height;
    // An empty image writes just its four size bytes, and Read expects no pixels after a zero
    // width or height.
    if (data) s.Write(data.Get(), i32(ByteCount()));
}

bool tRawImage::Read(tSerialize& s) {
    u8 size[4];
    if (!s.ReadExact(size, sizeof size)) return false;
    // Bytes 0x40, 0x01 give 0x0140, a width of 320.
    const u16 w = u16(size[0] | size[1] << 8); // little-endian, as the stream writes it
    const u16 h = u16(size[2] | size[3] << 8);
    if (w == 0 || h == 0) {
        data.Reset();
        width = w;
        height = h;
        return true;
    }
    u8* pixels = AllocatePixels(w, h);
    if (!pixels) return false;
    // Owns the new buffer, so a stream that ends early releases it and leaves the image untouched.
    tPixelData held(pixels);
    if (!s.ReadExact(pixels, i32(u32(w) * h))) return false;
    data = held;
    width = w;
    height = h;
    return true;
}
