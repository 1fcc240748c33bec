// Reading a tString's characters straight from its stored bytes (two a character, high
// byte first), for the loops that walk every character of a text.
#pragma once

#include "kernel/types.h"

// Character i of the bytes `chars` (tString::Bytes()); the caller keeps i inside the text.
inline u16 CharOf(const u8* chars, i32 i) { return u16(chars[2 * i] << 8 | chars[2 * i + 1]); }
