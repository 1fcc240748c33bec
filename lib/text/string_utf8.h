// UTF-8 conversion of 16-bit characters as tString does it.
//
// Decoding never reads beyond the given byte count and accepts anything: overlong forms
// decode to their value, a four-byte form above U+FFFF gives a UTF-16 surrogate pair
// (U+FFFD beyond U+10FFFF), and a lone continuation byte or a byte 0xF8-0xFF gives the
// character of the same value.
// Encoding writes 0x7F and 0x7FF in their two- and three-byte forms (C1 BF, E0 9F BF),
// a surrogate pair as one four-byte sequence, writes nothing for 0xFFFF, and ends at
// U+0000. A surrogate without its partner keeps its three-byte form both ways, so any
// UTF-16 text (a long file name, for one) comes back unchanged.
#pragma once

#include "kernel/types.h"

namespace lib {

inline constexpr u16 kReplacementChar = 0xFFFD;
inline bool IsHighSurrogate(u16 c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLowSurrogate(u16 c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Decodes up to `bytes` bytes into at most maxChars characters stored high byte first.
// Returns the number of characters; *consumed (optional) receives the bytes used.
i32 DecodeUtf8(const u8* in, i32 bytes, u8* outChars, i32 maxChars, i32* consumed = nullptr);

// Encodes up to `count` characters (stored high byte first) into at most outSize bytes,
// never splitting a character or a surrogate pair; stops at U+0000. Returns the bytes written (no NUL).
i32 EncodeUtf8(const u8* chars, i32 count, u8* out, i32 outSize);

} // namespace lib
