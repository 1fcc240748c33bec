/*
 * Reads big-endian integers from the owner's input through a window of bytes cached in the cursor.
 * The fixed-width readers go through ReadBytes, which has Fill bring the bytes into the window,
 * joins them and moves the position on. Callers may set the position freely between reads, because
 * Fill compares it with the window each time.
 */
#include "j2k/codestream/cs_cursor.h"

void J2kCsCursorInit(J2kCsCursor* cursor, const J2kCsInput* input, u64 position) {
    cursor->input = input;
    cursor->position = position;
    cursor->windowStart = 0;
    cursor->windowLength = 0;
}

namespace {

// Makes the window hold `count` bytes from the cursor's position, when the input has them.
bool Fill(J2kCsCursor* c, u32 count) {
    // With a full window at 100 (bytes 100 to 355), a 4-byte read at 354 would end at 358, so the
    // window is loaded again from 354.
    if (c->position >= c->windowStart && c->position + count <= c->windowStart + c->windowLength)
        return true;
    c->windowStart = c->position;
    c->windowLength = c->input->read ? c->input->read(c->input->context, c->window, c->position,
                                                      sizeof c->window)
                                     : 0;
    // A count larger than the room offered is taken as nothing read, which keeps ReadBytes from
    // indexing past the window.
    if (c->windowLength > sizeof c->window) c->windowLength = 0;
    return c->windowLength >= count;
}

i32 ReadBytes(J2kCsCursor* c, u32 count, u32* value) {
    if (!Fill(c, count)) return -2;
    const u8* p = c->window + (c->position - c->windowStart);
    u32 v = 0;
    for (u32 i = 0; i < count; ++i) v = (v << 8) | p[i];
    *value = v;
    c->position += count;
    return 0;
}

} // namespace

i32 J2kCsReadU8(J2kCsCursor* c, u32* value) { return ReadBytes(c, 1, value); }
i32 J2kCsReadU16(J2kCsCursor* c, u32* value) { return ReadBytes(c, 2, value); }
i32 J2kCsReadU32(J2kCsCursor* c, u32* value) { return ReadBytes(c, 4, value); }
i32 J2kCsReadU8or16(J2kCsCursor* c, u32 bytes, u32* value) { return ReadBytes(c, bytes, value); }

bool J2kCsHasByte(J2kCsCursor* c, u64 position) {
    if (position >= c->windowStart && position < c->windowStart + c->windowLength) return true;
    u8 byte;
    // The probe goes into a local byte, so the window keeps the fields that are about to be read.
    return c->input->read && c->input->read(c->input->context, &byte, position, 1) == 1;
}
