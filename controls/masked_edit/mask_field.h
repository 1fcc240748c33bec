// The field records of a masked edit's mask, and the field kinds.
//
// A mask is up to 10 fields in a row; each covers `length` characters of the text. A
// field of a character-set kind (0..15) allows the characters of its kind's string in
// the edit's character set (char_sets.h); a literal (kind 17) shows its character and is
// skipped by the cursor.
#pragma once

#include "kernel/types.h"

enum tMaskKind : u32 {
    kKindDigit = 0,          // "0123456789"
    kKindDigitOrBlank = 1,   // " 0123456789"
    kKindText = 2,           // the language's alphabet, punctuation and digits
    kKindAmPm = 3,           // two-letter choices ...
    kKindNorthSouth = 4,
    kKindWestEast = 5,
    kKindUnitChoice = 6,
    kKindGridLetters = 7,    // map grid letters without I (25)
    kKindGridBand = 8,       // grid band letters (20)
    kKindGridLetters23 = 9,
    kKindGridLetters20 = 10,
    kKindUpDown = 11,
    kKindRightLeft = 12,
    kKindSign = 13,          // "+-"
    kKindDigit2 = 14,        // "0123456789"
    kKindBlankOrStar = 15,   // " *"
    kKindLiteral = 17,
};

// The layout of a field record (20 bytes, also the prepared masks' constant data).
struct tMaskField {
    u32 kind = kKindLiteral;
    i16 length = 0;
    i16 reserved = 0;
    // The initial value of a kind-0 field.
    i32 minimum = 0;
    // The largest value of a digit field; for a text field the length the text is padded to.
    i32 maximum = 0;
    // The literal's character, or the character that replaces the leading zeros of a digit
    // field (0: the zeros stay).
    u16 character = 0;
    u16 reserved2 = 0;
};
static_assert(sizeof(tMaskField) == 20, "field records are 20 bytes");

inline constexpr i32 kMaxMaskFields = 10;
// The longest field a mask may hold, and the longest text a text field is padded to.
inline constexpr i32 kMaxFieldLength = 255;

inline bool IsEditableKind(u32 kind) { return kind <= kKindBlankOrStar; }
inline bool IsValidKind(u32 kind) { return kind <= kKindBlankOrStar || kind == kKindLiteral; }
inline bool IsDigitKind(u32 kind) { return kind == kKindDigit || kind == kKindDigitOrBlank; }
