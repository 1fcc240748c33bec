#include "graphics/canvas/pixel_target.h"

#include "graphics/canvas/canvas.h"
#include "graphics/colors/palette_indices.h"
#include "kernel/interrupt.h"

#include <algorithm>
#include <cstring>

namespace {

// A fill of this many bytes or more lets a waiting interrupt in after each row.
inline constexpr u64 kBytesBetweenPreemptionPoints = 4096;

void FillRow4(u8* row, i64 x0, i64 x1, u8 value) {
    const u8 v = value & 0x0F;
    if (x0 & 1) { // the first pixel is a low nibble
        row[x0 >> 1] = u8((row[x0 >> 1] & 0xF0) | v);
        ++x0;
    }
    if (x0 > x1) return;
    if (!(x1 & 1)) { // the last pixel is a high nibble
        row[x1 >> 1] = u8((row[x1 >> 1] & 0x0F) | (v << 4));
        --x1;
    }
    if (x0 > x1) return;
    std::memset(row + (x0 >> 1), v * 0x11, size_t((x1 - x0 + 1) >> 1));
}

} // namespace

tPixelTarget tPixelTarget::Of(const tCanvas& canvas) {
    const tByteMatrix& b = canvas.Bitmap();
    tPixelTarget t;
    t.data = canvas.PixelData();
    t.width = b.width;
    t.height = b.height;
    t.stride = b.stride;
    t.bpp8 = b.is8bpp != 0;
    return t;
}

void FillTargetRect(const tPixelTarget& target, i64 x0, i64 y0, i64 x1, i64 y1, u8 value) {
    if (!target.data) return;
    x0 = std::max<i64>(x0, 0);
    y0 = std::max<i64>(y0, 0);
    x1 = std::min<i64>(x1, i64(target.width) - 1);
    y1 = std::min<i64>(y1, i64(target.height) - 1);
    if (x0 > x1 || y0 > y1) return;
    const u64 rowBytes = target.bpp8 ? u64(x1 - x0 + 1) : u64(x1 - x0 + 2) / 2;
    const bool preempt = rowBytes * u64(y1 - y0 + 1) >= kBytesBetweenPreemptionPoints;
    u8* row = target.data + u64(y0) * target.stride;
    for (i64 y = y0; y <= y1; ++y, row += target.stride) {
        if (target.bpp8 && x0 == x1) { // a column: no call a row
            row[x0] = value;
        } else if (target.bpp8) {
            std::memset(row + x0, value, size_t(x1 - x0 + 1));
        } else {
            FillRow4(row, x0, x1, value);
        }
        if (preempt) PreemptionPoint();
    }
}

void PutTargetPixel(const tPixelTarget& target, i64 x, i64 y, u8 value) {
    if (!target.data || !target.Contains(x, y)) return;
    u8* p = target.data + u64(y) * target.stride;
    if (target.bpp8) {
        p[x] = value;
        return;
    }
    u8& b = p[x >> 1];
    b = (x & 1) ? u8((b & 0xF0) | (value & 0x0F)) : u8((b & 0x0F) | (value << 4));
}

u8 TargetValueOfGrey(const tPixelTarget& target, u8 grey) {
    return target.bpp8 ? PaletteOfGrey(grey & 0x0F) : grey;
}

void FillClippedRow(const tPixelTarget& target, const tClipRect& clip, i64 a, i64 y, i64 b,
                    u8 value) {
    if (y < clip.top || y > clip.bottom) return;
    if (b < a) std::swap(a, b);
    FillTargetRect(target, std::max<i64>(a, clip.left), y, std::min<i64>(b, clip.right), y, value);
}
