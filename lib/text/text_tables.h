// Case and collation tables of the 16-bit character set (generated, see
// tools/text_tables/).
//
// Case tables give the new low byte of a character; the high byte is always kept, so a
// case mapping never leaves the character's block of 256 (accented letters whose partner
// lies in another block map through their base letter, or not at all).
// Collation tables give a weight per character: primary ignores case and accents,
// secondary ignores case only. Weight 0 means "no weight" (most characters).
#pragma once

#include "kernel/types.h"

#include <array>

extern const std::array<u8, 65536> kLowerCaseTable;
extern const std::array<u8, 65536> kUpperCaseTable;
extern const std::array<u16, 65536> kPrimaryCollation;
extern const std::array<u16, 65536> kSecondaryCollation;

// The lowest character of each primary weight, by ascending weight.
struct tCollationStep {
    u16 weight;
    u16 code;
};
inline constexpr size_t kCollationStepCount = 197;
extern const std::array<tCollationStep, kCollationStepCount> kCollationSteps;

inline u16 LowerCaseOf(u16 c) { return static_cast<u16>((c & 0xFF00) | kLowerCaseTable[c]); }
inline u16 UpperCaseOf(u16 c) { return static_cast<u16>((c & 0xFF00) | kUpperCaseTable[c]); }
inline u16 PrimaryWeightOf(u16 c) { return kPrimaryCollation[c]; }
inline u16 SecondaryWeightOf(u16 c) { return kSecondaryCollation[c]; }
