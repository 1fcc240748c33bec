// Halving a raw image (the fish symbols are registered at half their stored size).
#include "graphics/images/raw_image.h"

#include "graphics/canvas/canvas.h"

bool HalveRawImage(const tRawImage& source, tRawImage& out) {
    // Emptied before the source is read, so the two must be different objects.
    out = tRawImage();
    if (source.IsEmpty()) return false;
    // A width of 5 gives 3.
    const u32 w = (u32(source.width) + 1) / 2;
    const u32 h = (u32(source.height) + 1) / 2;
    tRawImage half;
    if (!half.SetPackedSize(PackImageSize(w, h))) return false;
    const u8* in = source.data.Get();
    u8* pixels = half.data.Get();
    for (u32 y = 0; y < h; ++y) {
        for (u32 x = 0; x < w; ++x) {
            u8 value = kPixelTransparent;
            // Tries top left, top right, bottom left, bottom right, and stops at the first opaque
            // pixel.
            for (u32 k = 0; k < 4 && value == kPixelTransparent; ++k) {
                const u32 sx = 2 * x + (k & 1);
                const u32 sy = 2 * y + (k >> 1);
                // With width 5, x = 2 covers columns 4 and 5; column 5 is outside and skipped.
                if (sx < source.width && sy < source.height) value = in[sy * source.width + sx];
            }
            pixels[y * w + x] = value;
        }
    }
    out = half;
    return true;
}
