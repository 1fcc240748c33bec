// Writes packet-header bits most significant first into a caller's buffer, with a 0 bit
// at the top of every byte that follows a 0xFF byte.
#pragma once

#include "kernel/types.h"

struct J2kBitWriter {
    u8* buffer;
    u32 capacity;
    u32 length;     // whole bytes written
    u32 current;    // bits of the byte being filled
    u32 bitsUsed;   // of the byte being filled
    u32 bitsRoom;   // 8, or 7 behind a 0xFF byte
};

void J2kBitWriterInit(J2kBitWriter* w, u8* buffer, u32 capacity);
// 0, or -3 when the buffer is full.
i32 J2kBitWriterPut(J2kBitWriter* w, u32 bit);
// The low `count` bits of `value`, most significant first (0 bits above its 32). 0 or -3.
i32 J2kBitWriterPutBits(J2kBitWriter* w, u32 value, u32 count);
// Pads the byte being filled with 0 bits and ends it; after a 0xFF byte a 0 byte follows.
// 0, or -19 when no byte is left for it.
i32 J2kBitWriterAlign(J2kBitWriter* w);
