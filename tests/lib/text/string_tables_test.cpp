/*
 * Pins down the character tables behind sorting and case conversion. Primary weights order base
 * letters, secondary weights tell accented forms apart, and weight 0 marks a character with no
 * place in the order. Sample values and distinct-weight counts catch unintended table edits, while
 * the case maps are swept over all 65536 codes. The masked edit sets must be extended by hand when
 * a control gains a character.
 */
#include "tests/lib/string_test_util.h"

#include "lib/text/text_tables.h"

#include <set>

namespace {

// Every character set of the masked edit controls, all languages.
const char* const kMaskedEditSets[] = {
    "0123456789", " 0123456789", "ABCDEFGHJKLMNOPQRSTUVWXYZ", "CDEFGHJKLMNPQRSTUVWX", "ABCDEFGHJKLMNPQRSTUVXYZ",
    "ABCDEFGHJKLMNPQRSTUV", "+-", " *", "AP", "NS", "WE", "CF", "UD", "RL", "OE", "DG", "DI", "AR", "SG", "SD",
    "V\xC3\x98", "HV", "VO", "UN", "NZ", "WO", "VN", "OV", "PP", "ZW", "GD", "PL", "ON", "DP", "SJ", "ZV", "HD",
    "\xC3\x89" "D", "NK", "FL", "JB",
    "\xD0\xA1\xD0\xAE", "\xD0\x97\xD0\x92", "\xD0\x92\xD0\x9D", "\xD0\x9F\xD0\x9B", "\xD0\x94\xD0\x9F",
    "\xD0\x9F\xD0\x9F", "\xD0\x97\xD0\xA1", "\xD0\xA6\xD0\xA4", "\xD0\x97\xD0\x98", "\xD0\x94\xD0\x9B",
    "\xCE\x92\xCE\x9D", "\xCE\x94\xCE\x91", "\xCE\x9A\xCE\xA6", "\xCE\xA0\xCE\x9A", "AP ",
    "\xE5\x8D\x97\xE5\x8C\x97", "\xE4\xB8\x9C\xE8\xA5\xBF", "\xE4\xB8\x8A\xE4\xB8\x8B", "\xE5\xB7\xA6\xE5\x8F\xB3",
    "AP (Sang - Chieu)", "Bac Nam",
    " abcdefghijklmnopqrstuvwxyz!#&*()-/'.,0123456789",
    " a\xC3\xA0\xC3\xA2" "bc\xC3\xA7" "de\xC3\xA9\xC3\xAA\xC3\xAB\xC3\xA8" "fgh\xC3\xAFi\xC3\xAEjklmno\xC3\xB4"
    "pqrstu\xC3\xB9\xC3\xBBvwxyz",
    " a\xC3\xA1" "bcde\xC3\xA9" "fghi\xC3\xADjklmn\xC3\xB1o\xC3\xB3pqrstu\xC3\xBA\xC3\xBCvwxyz!\xC2\xA1",
    "\xC3\x9F\xC3\xA4\xC3\xB6\xC3\xBC",
    "a\xC3\xA0" "bcde\xC3\xA8\xC3\xA9" "fghi\xC3\xAC\xC3\xAE\xC3\xADjklmno\xC3\xB2\xC3\xB3pqrstu\xC3\xB9\xC3\xBA",
    "\xC3\xA6\xC3\xB8\xC3\xA5", "\xC3\xA5\xC3\xA4\xC3\xB6",
    "a\xC3\xA0\xC3\xA1\xC3\xA2\xC3\xA4" "e\xC3\xA8\xC3\xA9\xC3\xAA\xC3\xAB" "i\xC3\xAC\xC3\xAD\xC3\xAE\xC3\xAF"
    "o\xC3\xB2\xC3\xB3\xC3\xB4\xC3\xB6" "u\xC3\xB9\xC3\xBA\xC3\xBB\xC3\xBC",
    "a\xC4\x85" "c\xC4\x87" "e\xC4\x99" "l\xC5\x82" "n\xC5\x84" "o\xC3\xB3" "s\xC5\x9B" "z\xC5\xBA\xC5\xBC",
    "a\xC3\xA0\xC3\xA1\xC3\xA2\xC3\xA3" "c\xC3\xA7" "e\xC3\xA9\xC3\xAA" "i\xC3\xAD" "o\xC3\xB2\xC3\xB3\xC3\xB4\xC3\xB5"
    "u\xC3\xBA\xC3\xBC",
    "a\xC3\xA1" "c\xC4\x8D" "d\xC4\x8F" "e\xC3\xA9\xC4\x9B" "i\xC3\xAD" "n\xC5\x88" "o\xC3\xB3" "r\xC5\x99"
    "s\xC5\xA1" "t\xC5\xA5" "u\xC3\xBA\xC5\xAF" "y\xC3\xBD" "z\xC5\xBE",
    "\xD0\xB0\xD0\xB1\xD0\xB2\xD0\xB3\xD0\xB4\xD0\xB5\xD0\xB6\xD0\xB7\xD0\xB8\xD0\xB9\xD0\xBA\xD0\xBB\xD0\xBC"
    "\xD0\xBD\xD0\xBE\xD0\xBF\xD1\x80\xD1\x81\xD1\x82\xD1\x83\xD1\x84\xD1\x85\xD1\x86\xD1\x87\xD1\x88\xD1\x89"
    "\xD1\x8A\xD1\x8B\xD1\x8C\xD1\x8D\xD1\x8E\xD1\x8F\xD1\x91",
    "\xCE\xB1\xCE\xAC\xCE\xB2\xCE\xB3\xCE\xB4\xCE\xB5\xCE\xAD\xCE\xB6\xCE\xB7\xCE\xAE\xCE\xB8\xCE\xB9\xCE\xAF"
    "\xCF\x8A\xCE\x90\xCE\xBA\xCE\xBB\xCE\xBC\xCE\xBD\xCE\xBE\xCE\xBF\xCF\x8C\xCF\x80\xCF\x81\xCF\x82\xCF\x83"
    "\xCF\x84\xCF\x85\xCF\x8D\xCF\x8B\xCE\xB0\xCF\x86\xCF\x87\xCF\x88\xCF\x89",
};

// A character of weight 0 could not be reached by stepping with NextCollationChar or
// PrevCollationChar, so a control that spins through its set in that order would skip it.
TEST(TextTables, EveryMaskedEditCharacterHasAPrimaryWeight) {
    for (const char* set : kMaskedEditSets) {
        // Decodes the UTF-8 bytes first, so the loop sees characters: the three bytes of
        // "V\xC3\x98" become two.
        tString s(set);
        for (i32 i = 0; i < s.Length(); ++i) {
            u16 c = s.CharAt(i);
            EXPECT_NE(PrimaryWeightOf(c), 0) << "U+" << std::hex << c << " in " << set;
            // Upper-case forms of text-field letters (shown recased) too.
            EXPECT_NE(PrimaryWeightOf(UpperCaseOf(c)), 0) << "upper of U+" << std::hex << c;
        }
    }
}

TEST(TextTables, NamedWeightsAndCounts) {
    EXPECT_EQ(PrimaryWeightOf(' '), 10);
    // Steps of 10 leave room for finer weights in between; '!' is 20 and '/' is 160.
    for (u16 c = '!'; c <= '/'; ++c) EXPECT_EQ(PrimaryWeightOf(c), 20 + 10 * (c - '!'));
    for (u16 c = '0'; c <= '9'; ++c) EXPECT_EQ(PrimaryWeightOf(c), 370 + 10 * (c - '0'));
    // Case and accent do not affect the primary weight, which lets a search treat these four as
    // one letter.
    for (u16 c : {u16('a'), u16('A'), u16(0xC0), u16(0xC4)}) EXPECT_EQ(PrimaryWeightOf(c), 470);
    // The gap from 470 to 490 holds AE, which is why NextCollationChar('a') gives 0x00C6 and not
    // 'B'.
    EXPECT_EQ(PrimaryWeightOf('b'), 490);
    EXPECT_EQ(PrimaryWeightOf('C'), 500);
    EXPECT_EQ(PrimaryWeightOf('z'), 820);
    EXPECT_EQ(PrimaryWeightOf(0x391), 2470);
    EXPECT_EQ(PrimaryWeightOf(0x3B1), 2470);
    EXPECT_EQ(PrimaryWeightOf(0x410), 3470);
    EXPECT_EQ(PrimaryWeightOf(0x430), 3470);
    // The top weight, also the starting point when PrevCollationChar is given a character of
    // weight 0.
    EXPECT_EQ(PrimaryWeightOf(1), 32766);
    // Secondary weights fit inside the gap after the base letter: 472 and 478 stay above plain 'a'
    // at 470 and below the next primary weight.
    EXPECT_EQ(SecondaryWeightOf(0xC0), 472);
    EXPECT_EQ(SecondaryWeightOf(0xC4), 478);
    EXPECT_EQ(SecondaryWeightOf('a'), 470);
    EXPECT_EQ(PrimaryWeightOf(0x1234), 0);

    std::set<u16> primary(kPrimaryCollation.begin(), kPrimaryCollation.end());
    std::set<u16> secondary(kSecondaryCollation.begin(), kSecondaryCollation.end());
    // Zero is removed because it marks a missing weight and would add one to the count.
    primary.erase(0);
    secondary.erase(0);
    // Counts distinct weights, not characters, so a new character that shares an existing weight
    // leaves this number unchanged.
    EXPECT_EQ(primary.size(), 197u);
    EXPECT_EQ(secondary.size(), 371u);
}

TEST(TextTables, CaseMapsStayInTheirBlock) {
    // The usual capital of 0xFF is U+0178, which has a different high byte, so the map gives plain
    // Y.
    EXPECT_EQ(UpperCaseOf(0xFF), 0x59);
    EXPECT_EQ(UpperCaseOf(0xE4), 0xC4);
    EXPECT_EQ(LowerCaseOf(0xC4), 0xE4);
    EXPECT_EQ(UpperCaseOf(0xDF), 0xDF); // sharp s has no single upper case letter here
    EXPECT_EQ(UpperCaseOf(0x3C2), 0x3A3); // final sigma
    EXPECT_EQ(LowerCaseOf(0x130), 0x130); // its partner lies in another block
    // A block is the 256 codes with one high byte, and no mapping may leave it. The counter is u32
    // because a u16 would wrap to 0 before reaching 0x10000 and the loop would not end.
    for (u32 c = 0; c < 0x10000; ++c) {
        ASSERT_EQ(UpperCaseOf(static_cast<u16>(c)) >> 8, c >> 8);
        ASSERT_EQ(LowerCaseOf(static_cast<u16>(c)) >> 8, c >> 8);
    }
}

} // namespace
