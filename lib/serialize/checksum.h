// Checksums over byte ranges. A length below 1 (below 2 for the word sums) gives 0.
#pragma once

#include "kernel/types.h"

// CRC-8/MAXIM (1-Wire): reflected polynomial 0x8C, initial 0, no final XOR.
u8 Crc8(const void* data, i32 length);
// CRC-16/ARC: reflected polynomial 0xA001, initial 0, no final XOR.
u16 Crc16(const void* data, i32 length);
// CRC-32 of IEEE 802.3 / zlib. `previous` 0 starts a new CRC; a result fed back as
// previous continues it. The result goes to out[0..3], least significant byte first
// (out may be null); the function returns the result's most significant byte.
u8 Crc32(const void* data, u8* out, i32 length, u32 previous);
// The same CRC-32 as a value (for callers that want the whole word).
u32 Crc32Value(const void* data, i32 length, u32 previous);
// Byte sums, 32-bit and wrapping at 16 bits.
u32 Sum32(const void* data, i32 length);
u16 Checksum16(const void* data, i32 length);
// Sums of length / 2 little-endian 16-bit words (any alignment).
u32 WordSum32(const void* data, i32 length);
u16 WordSum16(const void* data, i32 length);
