// Big-endian field reads over the owner's input, through a small window of bytes so
// that a segment's fields do not each cost a call of the read call-back.
#pragma once

#include "j2k/codestream/codestream_io.h"

struct J2kCsCursor {
    const J2kCsInput* input;
    u64 position;
    u64 windowStart;
    u32 windowLength;
    u8 window[256];
};

void J2kCsCursorInit(J2kCsCursor* cursor, const J2kCsInput* input, u64 position);
// Each gives 0, or -2 when the input ends inside the field (the position then stays).
i32 J2kCsReadU8(J2kCsCursor* cursor, u32* value);
i32 J2kCsReadU16(J2kCsCursor* cursor, u32* value);
i32 J2kCsReadU32(J2kCsCursor* cursor, u32* value);
// A field of 1 or 2 bytes.
i32 J2kCsReadU8or16(J2kCsCursor* cursor, u32 bytes, u32* value);
// True when the input holds the byte at `position`.
bool J2kCsHasByte(J2kCsCursor* cursor, u64 position);
