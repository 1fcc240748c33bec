/*
 * Reads big-endian fields through a cursor that moves forward only when a step succeeds. The
 * numeric readers all end in the byte reader, which checks the box's end before it calls the
 * input. A failed read leaves both the position and the caller's value as they were.
 */
#include "j2k/boxes/box_io.h"

namespace {

constexpr i32 kEndedInsideBox = -50;

} // namespace

i32 J2kBoxReadBytes(J2kBoxCursor* cursor, u8* dst, u32 length) {
    // Compares with the bytes left rather than adding pos and length, which could wrap for a large
    // length.
    if (cursor->pos > cursor->end || length > cursor->end - cursor->pos) {
        return kEndedInsideBox;
    }
    if (length == 0) {
        return 0;
    }
    const u32 got = cursor->io->read(cursor->io->readContext, dst, cursor->pos, length);
    if (got != length) {
        return kEndedInsideBox;
    }
    cursor->pos += length;
    return 0;
}

i32 J2kBoxReadUnsigned(J2kBoxCursor* cursor, u32 bytes, u64* value) {
    u8 raw[8];
    if (bytes == 0 || bytes > sizeof raw) {
        return kEndedInsideBox;
    }
    const i32 result = J2kBoxReadBytes(cursor, raw, bytes);
    if (result != 0) {
        return result;
    }
    u64 v = 0;
    // Each byte pushes the earlier ones up by 8 bits: 00 00 01 2C gives 300.
    for (u32 i = 0; i < bytes; ++i) {
        v = (v << 8) | raw[i];
    }
    *value = v;
    return 0;
}

static i32 ReadNarrow(J2kBoxCursor* cursor, u32 bytes, u32* value) {
    u64 v = 0;
    const i32 result = J2kBoxReadUnsigned(cursor, bytes, &v);
    if (result == 0) {
        *value = static_cast<u32>(v);
    }
    return result;
}

i32 J2kBoxReadU8(J2kBoxCursor* cursor, u32* value) {
    return ReadNarrow(cursor, 1, value);
}
i32 J2kBoxReadU16(J2kBoxCursor* cursor, u32* value) {
    return ReadNarrow(cursor, 2, value);
}
i32 J2kBoxReadU32(J2kBoxCursor* cursor, u32* value) {
    return ReadNarrow(cursor, 4, value);
}

// Checks the box's end but not the input's, so a skip past the input's end succeeds and the next
// read of one or more bytes fails.
i32 J2kBoxSkip(J2kBoxCursor* cursor, u64 length) {
    if (cursor->pos > cursor->end || length > cursor->end - cursor->pos) {
        return kEndedInsideBox;
    }
    cursor->pos += length;
    return 0;
}
