// The value rules of the XML description files: decimal numbers, booleans and
// range-limited fields.
#pragma once

#include "kernel/types.h"

// A base-10 integer: leading blanks, an optional sign, digits; the rest of the text is
// ignored. 0 when there are no digits; values beyond 32 bits clamp.
i32 ParseDecimalValue(const char* text);

// 0 for the text "false" in any letter case, 1 for every other text (also "no" and "").
u8 ParseBooleanValue(const char* text);

// Stores value into *field when 0 <= value <= limit (compared unsigned, so a negative
// value is refused too); returns whether it did.
bool StoreWithinLimit(i32 value, u32 limit, i32* field);
