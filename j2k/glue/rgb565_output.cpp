/*
 * Draws one channel's run of samples into an RGB565 frame. Each sample is reduced to 8 bits,
 * placed in its colour field and ORed into the pixels it covers. Channels arrive in separate
 * calls, so the frame must be cleared before the first; old bits would otherwise mix with new
 * ones.
 */
#include "j2k/glue/rgb565_output.h"

#include <cstring>

namespace {

u16 Red(u8 s) { return u16((s & 0xF8) << 8); }
u16 Green(u8 s) { return u16((s & 0xFC) << 3); }
u16 Blue(u8 s) { return u16(s >> 3); }
// For s = 0x96 the fields are 0x9000, 0x04A0 and 0x0012, together 0x94B2.
u16 Grey(u8 s) { return u16(Red(s) | Green(s) | Blue(s)); }

// A sample of `format` as the 8-bit value it stands for: signed samples are shifted to
// unsigned, wider ones keep their top 8 bits, narrower ones are stretched to 0-255.
u8 SampleTo8(const void* sample, const J2kFrameChannel& format) {
    // Kept within 1 to 32 so that the shifts below are valid and top, a divisor, is at least 1.
    const u32 bits = format.bits == 0 ? 1 : format.bits > 32 ? 32 : format.bits;
    u32 raw = 0;
    if (format.bytes == 1) {
        raw = *static_cast<const u8*>(sample);
    } else if (format.bytes == 2) {
        u16 v;
        std::memcpy(&v, sample, 2);
        raw = v;
    } else {
        std::memcpy(&raw, sample, 4);
    }
    // The sample's value, sign-extended from its byte width, then made unsigned.
    i64 value = raw;
    const u32 width = 8 * u32(format.bytes);
    // A signed 12-bit sample in two bytes, 0xFF00, is -256; adding 2048 gives 1792, and the shift
    // by 4 leaves 112.
    if (format.isSigned) {
        if (width < 32 && (raw >> (width - 1)) != 0) value = i64(raw) - (i64(1) << width);
        if (width == 32) value = i64(i32(raw));
        value += i64(1) << (bits - 1);
    }
    const i64 top = (i64(1) << bits) - 1;
    value = value < 0 ? 0 : value > top ? top : value;
    if (bits >= 8) return u8(value >> (bits - 8));
    return u8(value * 255 / top);
}

} // namespace

void J2kPutRgb565(const void* samples, i32 component, i32 row, i32 column, i32 count,
                  void* context) {
    const auto* target = static_cast<const J2kFrameTarget*>(context);
    if (!target || !target->frame || !samples || count <= 0 || row < 0) return;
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
    // Must come before the channel lookup: it limits component to 0-2.
    if (!field) return;
    const J2kFrameChannel& format = target->channels[component];
    if (format.bytes != 1 && format.bytes != 2 && format.bytes != 4) return;
    const u64 repeatX = format.repeatX ? format.repeatX : 1;
    const u64 repeatY = format.repeatY ? format.repeatY : 1;
    const u64 y0 = u64(row) * repeatY;
    const auto* in = static_cast<const u8*>(samples);
    for (u64 y = y0; y < y0 + repeatY && y < target->height; ++y) {
        u16* line = target->frame + y * target->stride;
        // Samples left of the frame are skipped: column -3 starts at i = 3.
        for (i32 i = column < 0 ? -column : 0; i < count; ++i) {
            const u64 x0 = u64(i64(column) + i) * repeatX;
            if (x0 >= target->stride) break;
            const u16 bitsOf = field(SampleTo8(in + u64(i) * format.bytes, format));
            for (u64 x = x0; x < x0 + repeatX && x < target->stride; ++x)
                line[x] |= bitsOf;
        }
    }
}
