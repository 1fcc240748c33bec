// The character sets of the masked edits: for each of the 28 languages (0 = English) a
// string per field kind 0..15 whose characters, in stepping order, are the ones a field
// of that kind allows (mask_field.h lists the kinds).
//
// The table is built once at start-up (an entry of the global initializer list) from
// UTF-8 literals; until then every set reads as empty strings, which edits treat as a
// field that takes no key.
#pragma once

#include "kernel/types.h"
#include "lib/text/string.h"

inline constexpr u32 kMaskCharSetCount = 28;
inline constexpr u32 kMaskKindCount = 16;

// Builds (or builds again) every string of the table.
void BuildMaskCharSets();
// The string of a kind in a set; a set outside 0..27 reads set 0, a kind outside 0..15
// an empty string.
const tString& MaskCharSet(u32 set, u32 kind);
