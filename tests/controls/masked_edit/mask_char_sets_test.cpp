// The masked edits' character sets as built at start-up.
#include "controls/masked_edit/char_sets.h"
#include "controls/masked_edit/mask_field.h"
#include "graphics/canvas/font_table.h"
#include "graphics/fonts/font_data.h"
#include "graphics/fonts/font_records.h"
#include "lib/text/text_tables.h"
#include "tests/controls/masked_edit_support.h"

namespace mask_char_sets_test {

namespace {

// Checks the strings of characters that the masked edits step through, one for each pair of set
// and kind. The first test holds the rules that stepping depends on, such as choices of two and no
// character twice in an alphabet. The second looks up the whole table in font 7, and the third
// builds it again to show that nothing changes. They read through MaskCharSet, so the table has to
// be built before they run.
class MaskCharSets : public MaskedEditTest {};

// Glyph index 0 counts as no glyph, and the index is checked against glyphCount before it reads
// the array.
bool HasGlyph(const tFont* font, u16 c) {
    const u16 g = GlyphIndexOf(c);
    return g != 0 && g < font->glyphCount && font->glyphs[g].advance >= 0;
}

TEST_F(MaskCharSets, KindsCommonToAllSetsAreEqualAndChoicesHoldTwoCharacters) {
    const u32 common[] = {kKindDigit, kKindDigitOrBlank, kKindGridLetters, kKindGridBand, kKindGridLetters23,
                          kKindGridLetters20, kKindSign, kKindDigit2, kKindBlankOrStar};
    const u32 choices[] = {kKindAmPm, kKindNorthSouth, kKindWestEast, kKindUnitChoice, kKindUpDown, kKindRightLeft,
                           kKindSign, kKindBlankOrStar};
    for (u32 set = 0; set < kMaskCharSetCount; ++set) {
        SCOPED_TRACE(set);
        for (u32 kind : common) EXPECT_EQ(MaskCharSet(set, kind), MaskCharSet(0, kind)) << kind;
        for (u32 kind : choices) {
            EXPECT_EQ(MaskCharSet(set, kind).Length(), 2) << kind;
            if (kind != kKindBlankOrStar) {
                EXPECT_NE(MaskCharSet(set, kind).CharAt(0), u16(' ')) << kind;
            }
        }
        // The alphabet: a blank first, the punctuation and digits last, no character twice
        // (stepping would find the first one only), and lower case: its characters are
        // looked up through the lower-case map.
        const tString& alphabet = MaskCharSet(set, kKindText);
        // Stops on a short alphabet, where the Mid below would start before the string. Mid
        // includes both ends: set 0 has 48 characters, so Mid(28, 47) is its last 20.
        ASSERT_GT(alphabet.Length(), 21);
        EXPECT_EQ(alphabet.CharAt(0), u16(' '));
        EXPECT_GE(alphabet.FindChar('!'), 0);
        EXPECT_EQ(Utf8(alphabet.Mid(alphabet.Length() - 20, alphabet.Length() - 1)), "#&*()-/'.,0123456789");
        for (i32 i = 0; i < alphabet.Length(); ++i) {
            EXPECT_EQ(alphabet.FindChar(alphabet.CharAt(i)), i) << i;
            EXPECT_EQ(LowerCaseOf(alphabet.CharAt(i)), alphabet.CharAt(i)) << i;
        }
    }
    EXPECT_EQ(Utf8(MaskCharSet(0, kKindText)), " abcdefghijklmnopqrstuvwxyz!#&*()-/'.,0123456789");
    EXPECT_EQ(MaskCharSet(0, kKindGridLetters).Length(), 25);
    EXPECT_EQ(Utf8(MaskCharSet(18, kKindNorthSouth)), "СЮ");
    EXPECT_EQ(Utf8(MaskCharSet(21, kKindWestEast)), "ΔΑ");
    // Outside the table.
    EXPECT_EQ(MaskCharSet(28, kKindWestEast), MaskCharSet(0, kKindWestEast));
    EXPECT_TRUE(MaskCharSet(0, 16).IsEmpty());
    // A literal has no set to step through; its character is the fill of its own mask field.
    EXPECT_TRUE(MaskCharSet(0, kKindLiteral).IsEmpty());
}

TEST_F(MaskCharSets, EveryCharacterAndItsUpperCaseHasAGlyphInFont7) {
    const tFont* font = FontTableEntry(7);
    ASSERT_NE(font, nullptr);
    for (u32 set = 0; set < kMaskCharSetCount; ++set)
        for (u32 kind = 0; kind < kMaskKindCount; ++kind) {
            const tString& s = MaskCharSet(set, kind);
            for (i32 i = 0; i < s.Length(); ++i) {
                const u16 c = s.CharAt(i);
                EXPECT_TRUE(HasGlyph(font, c)) << "set " << set << " kind " << kind << " U+" << std::hex << c;
                // The alphabets are lower case, but a key can recase a text field, as o'neil to
                // O'neil, so the upper form is drawn too.
                EXPECT_TRUE(HasGlyph(font, UpperCaseOf(c)))
                    << "set " << set << " kind " << kind << " upper of U+" << std::hex << c;
            }
        }
}

TEST_F(MaskCharSets, BuildingAgainKeepsTheTableAndItsHeap) {
    // A copy, since a reference would compare the table with itself. It is taken before the heap
    // is measured, so its own storage counts on both sides.
    const tString english = MaskCharSet(0, kKindText);
    const u32 before = HeapBytesInUse();
    BuildMaskCharSets();
    EXPECT_EQ(MaskCharSet(0, kKindText), english);
    EXPECT_EQ(HeapBytesInUse(), before);
}

} // namespace

} // namespace mask_char_sets_test
