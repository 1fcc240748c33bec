// Packet-header bits (B.10.1): most significant first; a byte that follows 0xFF gives
// only its 7 low bits, and one whose top bit is set there is a marker, which ends the
// header as running out of data does.
#pragma once

#include "j2k/packets/byte_runs.h"

struct J2kHeaderBits {
    J2kByteRuns* bytes;
    u32 current;    // the byte being read
    u32 bitsLeft;   // of `current`
    u8 afterFF;     // `current` was 0xFF
    u8 failed;      // the data ran out or met a marker
};

void J2kHeaderBitsInit(J2kHeaderBits* b, J2kByteRuns* bytes);
// The next bit, or -1 (and `failed`) when there is none.
i32 J2kHeaderBit(J2kHeaderBits* b);
// `count` (up to 32) bits as a number; false when they run out.
bool J2kHeaderBitsRead(J2kHeaderBits* b, u32 count, u32* value);
// Ends the header at a byte boundary: after a 0xFF byte, the byte that follows belongs
// to the header too. False when it is missing.
bool J2kHeaderBitsAlign(J2kHeaderBits* b);
