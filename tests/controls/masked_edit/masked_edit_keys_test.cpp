// Masked edits driven by keys: cursor moves over literals, stepping and wrapping, text
// fields, commit and cancel, and the refusals at the ends.
#include "controls/masked_edit/custom_edit.h"
#include "controls/masked_edit/time_edit.h"
#include "tests/controls/masked_edit_support.h"

namespace masked_edit_keys_test {

namespace {

// Drives masked edits with strings of keys and compares the text, the cursor and the key results.
// A test sets a mask or a time format, then a text, and sends keys through Drive: E opens edit
// mode, a second E commits and X cancels. Steps change editText only; the displayed text follows
// at the commit, where numbers are held to their maximum. The later tests cover masks, sets and
// texts that an edit refuses or replaces.
class MaskedEditKeys : public MaskedEditTest {};

struct tKeyCase {
    const char* name;
    std::vector<tMaskField> mask;
    const char* text;
    // U, D, L and R are the arrows; blanks only group the keys.
    const char* keys;
    // One digit for each arrow, 0 when taken and 1 when refused; E and X add none. On the clock
    // the cursor goes 0, 1, 3, 4, 6, 7, so a sixth Right is refused and E RRRRRR gives 000001.
    const char* results;   // of the arrow key-downs
    const char* editText;  // after the keys
    i32 cursor;
    // Differs from editText while editing is open: after E RU the clock still shows 09:05:00 and
    // editText holds 00:05:00.
    const char* shown;     // displayText after the keys
};

// The maximum limits the whole field at the commit, not a digit as it steps. Down on the first
// digit of 09 gives 99, which commits as 23.
const tMaskField kDigit2_23 = Field(kKindDigit, 2, 23, '0');
const tMaskField kDigit2_59 = Field(kKindDigit, 2, 59, '0');
const tMaskField kColon = Field(kKindLiteral, 1, 0, ':');

TEST_F(MaskedEditKeys, KeyTable) {
    const std::vector<tMaskField> clock = {kDigit2_23, kColon, kDigit2_59, kColon, kDigit2_59};
    // The choice holds one letter and M is a literal, so AM takes positions 8 and 9 and the cursor
    // can stand only on 8.
    const std::vector<tMaskField> clock12 = {Field(kKindDigit, 2, 12, '0'), kColon, kDigit2_59, kColon, kDigit2_59,
                                             Field(kKindAmPm, 1), Field(kKindLiteral, 1, 0, 'M')};
    // For a text field the third value is its width: ab is padded with blanks to ten characters.
    const std::vector<tMaskField> text = {Field(kKindText, 1, 10)};
    // Up and Down wrap within the field's character set and carry nothing to the next digit: Up on
    // the 9 of 09 gives 00, not 10. Six Ups on the tens of the minutes turn 05 into 65, and the
    // commit makes that 59.
    const tKeyCase cases[] = {
        {"Right moves one, then jumps the colon", clock, "09:05:00", "E R", "0", "09:05:00", 1, "09:05:00"},
        {"...", clock, "09:05:00", "E RR", "00", "09:05:00", 3, "09:05:00"},
        {"Left jumps back over the colon", clock, "09:05:00", "E RRL", "000", "09:05:00", 1, "09:05:00"},
        {"Right at the last character is refused", clock, "09:05:00", "E RRRRRR", "000001", "09:05:00", 7,
         "09:05:00"},
        {"Left at 0 is refused", clock, "09:05:00", "E L", "1", "09:05:00", 0, "09:05:00"},
        {"Up on 9 gives 0", clock, "09:05:00", "E RU", "00", "00:05:00", 1, "09:05:00"},
        {"Down on 0 gives 9", clock, "09:05:00", "E D", "0", "99:05:00", 0, "09:05:00"},
        {"a digit field above its maximum commits as its maximum", clock, "09:05:00", "E D E", "0", "23:05:00", 0,
         "23:05:00"},
        {"minutes above 59 commit as 59", clock, "09:05:00", "E RR UUUUUU E", "00000000", "09:59:00", 0,
         "09:59:00"},
        {"commit re-parses the edited text", clock, "09:05:00", "E UU E", "00", "23:05:00", 0,
         "23:05:00"},
        {"Exit restores the text of the start of editing", clock, "09:05:00", "E UUR D X", "0000", "09:05:00", 0,
         "09:05:00"},
        {"AM/PM steps and the closing literal refuses Right", clock12, "11:30:00AM", "E RRRRRR U R", "00000001",
         "11:30:00PM", 8, "11:30:00AM"},
        {"text: Up on z gives the exclamation point", text, "z", "E U", "0", "!         ", 0, "z         "},
        {"text: a key recases o'neil", text, "o'neil", "E UD", "00", "O'neil    ", 0, "o'neil    "},
        {"text: a key recases new york", text, "new york", "E DU", "00", "New York  ", 0, "new york  "},
        {"text: commit drops the trailing blanks", text, "ab", "E E", "", "ab        ", 0, "ab        "},
        {"an empty digit takes 0, then Up gives 1", {Field(kKindDigit, 2, 99, ' ')}, "05", "E U", "0", "15", 0, " 5"},
        {"autoFill: Right onto an empty digit fills it", {Field(kKindDigit, 2, 99)}, "1x", "E R", "0", "10", 1,
         "1x"},
        {"Right with only literals after refuses", {Field(kKindDigit, 2, 99), kColon, Field(kKindLiteral, 1, 0, 'x')},
         "12:x", "E RR", "01", "12:x", 1, "12:x"},
        {"Left with only literals before refuses", {kColon, Field(kKindLiteral, 1, 0, '['), Field(kKindDigit, 2, 99)},
         ":[12", "E RLL", "001", ":[12", 2, ":[12"},
        {"edit mode starts past leading literals", {kColon, Field(kKindDigit, 1, 9)}, ":4", "E U", "0", ":5", 1,
         ":4"},
        {"sign field steps + and -", {Field(kKindSign, 1), Field(kKindDigit, 2, 99)}, "+12", "E D E", "0", "-12", 0,
         "-12"},
    };
    for (const tKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        tCustomEdit edit({10, 10}, {120, 20}, *stream, 0);
        ASSERT_TRUE(edit.SetFields(c.mask.data(), i32(c.mask.size())));
        edit.SetMaskedText(tString(c.text), 1);
        EXPECT_EQ(Drive(edit, c.keys), c.results);
        EXPECT_EQ(Utf8(edit.editText), c.editText);
        EXPECT_EQ(edit.GetCursor(), c.cursor);
        EXPECT_EQ(Utf8(edit.GetText()), c.shown);
        EXPECT_EQ(edit.charIndexCount, edit.editText.Length());
    }
}

TEST_F(MaskedEditKeys, TimeEditFormats) {
    tTimeEdit edit({0, 0}, {100, 20}, *stream, 0);
    EXPECT_EQ(edit.GetTypeId(), u32(kControlTimeEdit));
    EXPECT_EQ(Utf8(edit.GetText()), "00:00:00");
    ASSERT_TRUE(edit.SetFormat(1));
    EXPECT_EQ(Utf8(edit.GetText()), "00:00:00AM");
    ASSERT_TRUE(edit.SetFormat(2));
    EXPECT_EQ(edit.Field(0).maximum, 99);
    // A refused format leaves the one before in force, so format stays 2.
    EXPECT_FALSE(edit.SetFormat(3));
    EXPECT_EQ(edit.format, 2u);
    // A duration takes 99 hours; a 24-hour clock caps them at 23.
    edit.SetMaskedText(tString("98:00:00"), 1);
    Drive(edit, "E RU E");
    EXPECT_EQ(Utf8(edit.GetText()), "99:00:00");
    ASSERT_TRUE(edit.SetFormat(0));
    edit.SetMaskedText(tString("19:00:00"), 1);
    // The tens digit goes from 1 to 3, and 39 commits as 23.
    Drive(edit, "E UU E");
    EXPECT_EQ(Utf8(edit.GetText()), "23:00:00");
}

TEST_F(MaskedEditKeys, ParsingTrimmingAndTheMask) {
    tCustomEdit edit({0, 0}, {100, 20}, *stream, 0);
    // Leading zeros become the fill character, but for the last digit and a zero before a
    // blank.
    const tMaskField blankFilled = Field(kKindDigit, 4, 9999, ' ');
    ASSERT_TRUE(edit.SetFields(&blankFilled, 1));
    edit.SetMaskedText(tString("0042"), 1);
    EXPECT_EQ(Utf8(edit.GetText()), "  42");
    edit.SetMaskedText(tString("0000"), 1);
    EXPECT_EQ(Utf8(edit.GetText()), "   0");
    const tMaskField orBlank = Field(kKindDigitOrBlank, 3, 999, ' ');
    ASSERT_TRUE(edit.SetFields(&orBlank, 1));
    edit.SetMaskedText(tString("0 5"), 1);
    EXPECT_EQ(Utf8(edit.GetText()), "0 5");
    // Kind-1 blanks are dropped and the field padded again; an empty field reads "0".
    EXPECT_EQ(Utf8(edit.GetTrimmedText()), "05 ");
    edit.SetMaskedText(tString("   "), 1);
    EXPECT_EQ(Utf8(edit.GetTrimmedText()), "0  ");

    // A text field: trailing blanks trimmed.
    const tMaskField text = Field(kKindText, 1, 4);
    ASSERT_TRUE(edit.SetFields(&text, 1));
    edit.SetMaskedText(tString("AB"), 1);
    EXPECT_EQ(Utf8(edit.GetText()), "AB  ");
    EXPECT_EQ(Utf8(edit.GetTrimmedText()), "AB");

    // The mask's own text, and the field under the cursor.
    const tMaskField mask[] = {Field(kKindDigit, 3, 999, '0', 7), kColon, Field(kKindDigitOrBlank, 2, 99),
                               Field(kKindNorthSouth, 1), Field(kKindLiteral, 2, 0, '*')};
    ASSERT_TRUE(edit.SetFields(mask, 5));
    edit.ResetFromMask();
    EXPECT_EQ(Utf8(edit.GetText()), "007:  N**");
    // The cursor goes 0, 1, 2 and then over the colon to 4, the first position of field 2. The
    // digit-or-blank field keeps its blank there, where a plain digit field is filled with 0.
    Drive(edit, "E RRR");
    EXPECT_EQ(edit.GetCursor(), 4);
    EXPECT_EQ(edit.field, 2);
    EXPECT_EQ(edit.fieldPos, 0);
    EXPECT_EQ(Utf8(edit.GetFieldText()), "  ");
    // fit 0 parses the first field only.
    edit.SetMaskedText(tString("123:45S**"), 0);
    // An entry is the index of the character in its field's set, so the digit 1 gives 1. S is a
    // valid choice, but with fit 0 its position stays empty, and the literal after it reads 0.
    EXPECT_EQ(edit.charIndex.Data()[0], 1u);
    EXPECT_EQ(edit.charIndex.Data()[6], tMaskEditControl::kEmptyPosition);
    EXPECT_EQ(edit.charIndex.Data()[7], 0u);
    EXPECT_EQ(edit.charIndexCount, 9);

    // SetTextPlain keeps the text as given, one entry per character (a text field is not
    // padded, digits keep their zeros).
    edit.CancelEdit();
    ASSERT_TRUE(edit.SetFields(&text, 1));
    edit.SetTextPlain(tString("ab"));
    EXPECT_EQ(Utf8(edit.GetText()), "ab");
    EXPECT_EQ(edit.charIndexCount, 2);
    // The text has two characters though the field is four wide, so the second Right is refused at
    // position 1, and Up still works there.
    EXPECT_EQ(Drive(edit, "E RRU"), "010");
    EXPECT_EQ(edit.GetCursor(), 1);
    ASSERT_TRUE(edit.SetFields(&blankFilled, 1));
    edit.SetTextPlain(tString("0042"));
    EXPECT_EQ(Utf8(edit.GetText()), "0042");

    // MoveCursorToEnd: edit mode, then Right once per trimmed character.
    ASSERT_TRUE(edit.SetFields(&text, 1));
    edit.SetMaskedText(tString("abc"), 1);
    // The text is padded to four, so three Rights land on the blank after c.
    edit.MoveCursorToEnd();
    EXPECT_EQ(edit.editMode, 1);
    EXPECT_EQ(edit.GetCursor(), 3);
}

// Faults of the masked edits, each mended.
TEST_F(MaskedEditKeys, FieldKindsOutsideTheTableRefuseTheMask) {
    tCustomEdit edit({0, 0}, {100, 20}, *stream, 0);
    const tMaskField good = Field(kKindDigit, 2, 99);
    ASSERT_TRUE(edit.SetFields(&good, 1));
    // The last value would be -1 if read as signed, and a signed check against the upper bound
    // alone would let it through.
    for (u32 kind : {16u, 18u, 100u, 0xFFFFFFFFu}) {
        // One bad record refuses the whole mask, even after a good one.
        const tMaskField bad[] = {good, Field(kind, 1)};
        EXPECT_FALSE(edit.SetFields(bad, 2)) << kind;
        EXPECT_EQ(edit.FieldCount(), 1);
    }
    for (i16 length : {i16(0), i16(-1), i16(256)}) {
        const tMaskField bad = Field(kKindDigit, length, 9);
        EXPECT_FALSE(edit.SetFields(&bad, 1)) << length;
    }
    // More than ten records: the first ten.
    std::vector<tMaskField> many(12, Field(kKindDigit, 1, 9));
    // Too many records are cut, not refused, unlike a bad kind or length.
    EXPECT_TRUE(edit.SetFields(many.data(), 12));
    EXPECT_EQ(edit.FieldCount(), 10);
}

TEST_F(MaskedEditKeys, CharacterSetsOutsideTheTableReadSetZero) {
    tCustomEdit edit({0, 0}, {100, 20}, *stream, 0);
    const tMaskField text = Field(kKindText, 1, 2);
    ASSERT_TRUE(edit.SetFields(&text, 1));
    for (u32 set : {28u, 1000u, 0xFFFFFFFFu}) {
        edit.SetCharSet(set);
        edit.SetMaskedText(tString("z"), 1);
        // In set 0 the exclamation point follows z, so the result of this Up shows which alphabet
        // was used.
        EXPECT_EQ(Drive(edit, "E U E"), "0") << set;
        EXPECT_EQ(Utf8(edit.GetText()), "! ") << set;
    }
}

TEST_F(MaskedEditKeys, EditModeNeedsAnEditablePosition) {
    tCustomEdit edit({0, 0}, {100, 20}, *stream, 0);
    const tMaskField literals[] = {kColon, Field(kKindLiteral, 2, 0, '-')};
    ASSERT_TRUE(edit.SetFields(literals, 2));
    edit.ResetFromMask();
    EXPECT_EQ(edit.SetEditMode(1), 0);
    EXPECT_EQ(edit.editMode, 0);
    // A mask with an editable field but a text that ends before it.
    const tMaskField late[] = {kColon, Field(kKindDigit, 2, 99)};
    ASSERT_TRUE(edit.SetFields(late, 2));
    edit.SetMaskedText(tString(":"), 1);
    EXPECT_EQ(edit.SetEditMode(1), 0);
    EXPECT_EQ(edit.editMode, 0);
    // No mask at all, and an empty text.
    tCustomEdit bare({0, 0}, {100, 20}, *stream, 0);
    EXPECT_EQ(bare.SetEditMode(1), 0);
    // Without edit mode each arrow is refused and the cursor stays where it is.
    EXPECT_EQ(Drive(bare, "UDLR"), "1111");
    EXPECT_EQ(bare.GetCursor(), 0);
}

TEST_F(MaskedEditKeys, ChoiceSetsOf22And26AreTwoLetters) {
    tCustomEdit edit({0, 0}, {100, 20}, *stream, 0);
    const tMaskField choice[] = {Field(kKindAmPm, 1), Field(kKindNorthSouth, 1)};
    ASSERT_TRUE(edit.SetFields(choice, 2));
    for (u32 set : {22u, 26u}) {
        edit.SetCharSet(set);
        // Mid includes its last index, so Mid(0, 0) is the first character and not an empty
        // string; set 26 gives the text AB.
        edit.SetMaskedText(tString("A") + MaskCharSet(set, kKindNorthSouth).Mid(0, 0), 1);
        // Up twice comes back to where it began: two characters.
        EXPECT_EQ(Drive(edit, "E UU RUU"), "00000") << set;
        EXPECT_EQ(edit.editText.CharAt(0), u16('A'));
        EXPECT_EQ(edit.editText.CharAt(1), MaskCharSet(set, kKindNorthSouth).CharAt(0));
        // Commits, so that the E at the start of the next round opens editing instead of closing
        // it.
        Drive(edit, "E");
    }
    EXPECT_EQ(Utf8(MaskCharSet(26, kKindNorthSouth)), "BN");
    EXPECT_EQ(Utf8(MaskCharSet(22, kKindAmPm)), "AP");
}

} // namespace

} // namespace masked_edit_keys_test
