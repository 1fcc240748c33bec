// Shared pieces of the blit tests: source bitmaps built from rows of hex digits (4 bpp)
// or bytes (8 bpp), canvases the test owns, filled with a background, and the value a
// 4-bit image value g takes on a canvas of either depth.
#pragma once

#include "graphics/canvas/canvas.h"
#include "tests/graphics/graphics_fixture.h"
#include "kernel/heap.h"

#include <memory>
#include <string>
#include <vector>

struct tBlitCanvasDeleter {
    void operator()(tCanvas* c) const { delete c; }
};
using tBlitCanvas = std::unique_ptr<tCanvas, tBlitCanvasDeleter>;

inline tByteMatrixRef MakeBitmap(i32 width, i32 height, bool bpp8) {
    tByteMatrixRef ref;
    auto* m = new tByteMatrix;
    if (!m) return ref;
    m->SetLayout(width, height, bpp8);
    const u32 bytes = m->ByteCount();
    m->data.Assign(static_cast<u8*>(MemAlloc(bytes ? bytes : 1)));
    for (u32 i = 0; i < bytes; ++i) m->data.Get()[i] = 0;
    ref.Assign(m);
    return ref;
}

// Rows of hex digits, one a pixel.
inline tByteMatrixRef Bitmap4(const std::vector<std::string>& rows) {
    const i32 w = rows.empty() ? 0 : i32(rows[0].size());
    tByteMatrixRef ref = MakeBitmap(w, i32(rows.size()), false);
    for (i32 y = 0; y < i32(rows.size()); ++y)
        for (i32 x = 0; x < w; ++x)
            ref->Put(x, y, u8(std::stoi(std::string(1, rows[size_t(y)][size_t(x)]), nullptr, 16)));
    return ref;
}

// A bitmap whose pixel (x, y) is f(x, y).
template <class F>
tByteMatrixRef BitmapOf(i32 w, i32 h, bool bpp8, F f) {
    tByteMatrixRef ref = MakeBitmap(w, h, bpp8);
    for (i32 y = 0; y < h; ++y)
        for (i32 x = 0; x < w; ++x) ref->Put(x, y, u8(f(x, y)));
    return ref;
}

inline tBlitCanvas BlitCanvas(i32 w, i32 h, bool bpp8, u8 background) {
    tBlitCanvas c(new tCanvas(w, h, false, 0, bpp8));
    for (i32 y = 0; y < h; ++y)
        for (i32 x = 0; x < w; ++x) c->PutPixel(x, y, background);
    return c;
}

// A 4-bit image value as the canvas holds it: a grey at 4 bpp, its ramp index at 8 bpp.
inline u8 Shown(bool bpp8, u8 grey) {
    return bpp8 ? u8(16 + grey) : grey;
}

inline const char* DepthName(bool bpp8) {
    return bpp8 ? "8" : "4";
}
