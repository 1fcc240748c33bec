/*
 * Unpacks header bits from a byte-run reader one byte at a time, dropping the stuffed bit after
 * 0xFF. A failure sticks in `failed`, so later calls fail at once without touching the runs.
 */
#include "j2k/packets/header_bits.h"

namespace {

bool NextByte(J2kHeaderBits* b) {
    u8 byte;
    if (!J2kRunsReadByte(b->bytes, &byte)) return false;
    if (b->afterFF && byte > 0x7F) return false;  // a marker
    b->bitsLeft = b->afterFF ? 7 : 8;
    b->afterFF = byte == 0xFF;
    b->current = byte;
    return true;
}

} // namespace

void J2kHeaderBitsInit(J2kHeaderBits* b, J2kByteRuns* bytes) {
    b->bytes = bytes;
    b->current = 0;
    b->bitsLeft = 0;
    b->afterFF = 0;
    b->failed = 0;
}

i32 J2kHeaderBit(J2kHeaderBits* b) {
    if (b->failed) return -1;
    if (b->bitsLeft == 0 && !NextByte(b)) {
        b->failed = 1;
        return -1;
    }
    --b->bitsLeft;
    return i32((b->current >> b->bitsLeft) & 1);
}

bool J2kHeaderBitsRead(J2kHeaderBits* b, u32 count, u32* value) {
    u32 v = 0;
    for (u32 i = 0; i < count; ++i) {
        i32 bit = J2kHeaderBit(b);
        if (bit < 0) return false;
        v = (v << 1) | u32(bit);
    }
    *value = v;
    return true;
}

bool J2kHeaderBitsAlign(J2kHeaderBits* b) {
    if (b->failed) return false;
    b->bitsLeft = 0;
    // A header that ends on 0xFF is followed by a stuffed byte. It is taken here and its bits
    // dropped, so that a body sharing the same runs starts at the right byte.
    if (b->afterFF) {
        if (!NextByte(b)) {
            b->failed = 1;
            return false;
        }
        b->bitsLeft = 0;
        b->afterFF = 0;
    }
    return true;
}
