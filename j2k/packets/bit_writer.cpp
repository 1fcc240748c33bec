/*
 * Gathers bits in `current` and stores them once the byte has its 8 or 7 bits; the value of each
 * finished byte sets the room of the next. Init comes first, and Align last to flush a partial
 * byte.
 */
#include "j2k/packets/bit_writer.h"

namespace {

i32 EndByte(J2kBitWriter* w) {
    if (w->length >= w->capacity) return -3;
    // A partial byte is shifted up to fill its room: bits 101 in a room of 8 give 0xA0.
    u8 byte = u8(w->current << (w->bitsRoom - w->bitsUsed));
    w->buffer[w->length++] = byte;
    w->bitsRoom = byte == 0xFF ? 7 : 8;
    w->current = 0;
    w->bitsUsed = 0;
    return 0;
}

} // namespace

void J2kBitWriterInit(J2kBitWriter* w, u8* buffer, u32 capacity) {
    *w = J2kBitWriter{buffer, capacity, 0, 0, 0, 8};
}

i32 J2kBitWriterPut(J2kBitWriter* w, u32 bit) {
    if (w->length >= w->capacity) return -3;
    w->current = (w->current << 1) | (bit & 1);
    if (++w->bitsUsed == w->bitsRoom) return EndByte(w);
    return 0;
}

i32 J2kBitWriterPutBits(J2kBitWriter* w, u32 value, u32 count) {
    for (u32 i = count; i > 0; --i)
        if (i32 r = J2kBitWriterPut(w, i > 32 ? 0 : (value >> (i - 1)) & 1)) return r;
    return 0;
}

i32 J2kBitWriterAlign(J2kBitWriter* w) {
    if (w->bitsUsed > 0 && EndByte(w)) return -19;
    // Padding leaves a 0 bit in the byte, so room 7 here means a full 0xFF byte had already ended.
    if (w->bitsRoom == 7) {
        if (w->length >= w->capacity) return -19;
        w->buffer[w->length++] = 0;
        w->bitsRoom = 8;
    }
    return 0;
}
