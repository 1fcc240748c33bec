/*
 * Turns 8-bit images into 4-bpp bitmaps in two steps. A table builder first resolves all 256 byte
 * values to greys under the server lock; RenderImage then looks pixels up without asking the
 * server. One table can thus serve many images, as in RenderAllImages.
 */
#include "graphics/images/image_render.h"

#include "graphics/colors/color_ids.h"
#include "graphics/server/graphics_server.h"
#include "kernel/heap.h"

#include <cstdint>

tGreyTable ColorIdGreys() {
    tGraphicsServer& server = GraphicsServer();
    tServerLockGuard guard(server.Lock());
    const u32 scheme = server.ActiveScheme();
    tGreyTable t;
    // The mask keeps each grey within one nibble, so that RenderImage can join two with a shift
    // and an or.
    for (u32 c = 0; c < 256; ++c)
        t.grey[c] = server.GreyOfIndex(c < kColorIdCount ? server.SchemeIndex(scheme, c) : 0) & 0x0F;
    return t;
}

tGreyTable PaletteGreys() {
    tGraphicsServer& server = GraphicsServer();
    tServerLockGuard guard(server.Lock());
    tGreyTable t;
    for (u32 p = 0; p < 256; ++p) t.grey[p] = server.GreyOfIndex(u8(p)) & 0x0F;
    return t;
}

tByteMatrixRef RenderImage(const tRawImage& image, const tGreyTable& greys) {
    tByteMatrixRef held;
    if (image.IsEmpty() || image.width > INT16_MAX) return held;
    auto* bitmap = new tByteMatrix;
    if (!bitmap) return held;
    // From here the reference owns the bitmap, so the failing return below releases it.
    held.Assign(bitmap);
    // The layout has to be set before ByteCount is asked for.
    bitmap->SetLayout(image.width, image.height, false);
    auto* pixels = static_cast<u8*>(MemAlloc(bitmap->ByteCount()));
    if (!pixels) return tByteMatrixRef();
    bitmap->data.Assign(pixels);

    const u8* in = image.data.Get();
    for (u32 y = 0; y < image.height; ++y) {
        u8* out = pixels + size_t(bitmap->stride) * y;
        u32 x = 0;
        // Greys 5, 10, 7 in a row of width 3 give 0x5A here and 0x70 from the odd-pixel line
        // below.
        for (; x + 1 < image.width; x += 2) *out++ = u8(greys.grey[in[x]] << 4 | greys.grey[in[x + 1]]);
        if (x < image.width) *out = u8(greys.grey[in[x]] << 4);
        in += image.width;
    }
    return held;
}
