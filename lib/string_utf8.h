// UTF-8 conversion of 16-bit characters as tString does it.
//
// Decoding never reads beyond the given byte count and accepts anything: overlong forms
// decode to their value, a four-byte form gives the low 16 bits of its code value, and a
// lone continuation byte or a byte 0xF8-0xFF gives the character of the same value.
// Encoding writes 0x7F and 0x7FF in their two- and three-byte forms (C1 BF, E0 9F BF),
// writes nothing for 0xFFFF, and ends at U+0000.
#pragma once

#include "kernel/types.h"

namespace lib {

// Decodes up to `bytes` bytes into at most maxChars characters stored high byte first.
// Returns the number of characters; *consumed (optional) receives the bytes used.
i32 DecodeUtf8(const u8* in, i32 bytes, u8* outChars, i32 maxChars, i32* consumed = nullptr);

// Bytes that character c takes in UTF-8 (0 for 0xFFFF).
inline i32 Utf8LengthOf(u16 c) { return c < 0x7F ? 1 : (c < 0x7FF ? 2 : (c < 0xFFFF ? 3 : 0)); }

// Encodes up to `count` characters (stored high byte first) into at most outSize bytes,
// never splitting a character; stops at U+0000. Returns the bytes written (no NUL).
i32 EncodeUtf8(const u8* chars, i32 count, u8* out, i32 outSize);

} // namespace lib
