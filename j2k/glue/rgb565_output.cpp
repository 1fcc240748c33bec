#include "j2k/glue/rgb565_output.h"

namespace {

u16 Red(u8 s) { return u16((s & 0xF8) << 8); }
u16 Green(u8 s) { return u16((s & 0xFC) << 3); }
u16 Blue(u8 s) { return u16(s >> 3); }
u16 Grey(u8 s) { return u16(Red(s) | Green(s) | Blue(s)); }

} // namespace

void J2kPutRgb565(const void* samples, i32 component, i32 row, i32 column, i32 count,
                  void* context) {
    const auto* target = static_cast<const J2kFrameTarget*>(context);
    if (!target || !target->frame || !samples || count <= 0) return;
    if (row < 0 || u32(row) >= target->height) return;
    u16 (*field)(u8) = nullptr;
    if (target->grey) {
        if (component == 0) field = Grey;
    } else if (component == 0) {
        field = Red;
    } else if (component == 1) {
        field = Green;
    } else if (component == 2) {
        field = Blue;
    }
    if (!field) return;

    // Columns [first, end) of the row that lie inside the frame, in 64 bits.
    i64 first = column < 0 ? 0 : column;
    i64 end = i64(column) + count;
    if (end > i64(target->stride)) end = target->stride;
    if (first >= end) return;
    const u8* in = static_cast<const u8*>(samples) + (first - column);
    u16* out = target->frame + u64(row) * target->stride + u64(first);
    for (i64 x = first; x < end; ++x) *out++ |= field(*in++);
}
