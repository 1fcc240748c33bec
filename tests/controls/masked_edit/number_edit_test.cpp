// Number edits: the mask SetRange builds, values in and out (clamped, rounded, NaN), the
// help label and the linked control told through the value link.
#include "controls/masked_edit/number_edit.h"
#include "lib/text/text_table.h"
#include "tests/controls/masked_edit_support.h"
#include "tests/controls/test_controls.h"

#include <cmath>
#include <limits>

namespace number_edit_test {

namespace {

// Drives tNumberEdit from both sides: numbers go in through SetValue and SetFloatValue and are
// read back as mask text or as numbers, while Drive plays the user's keys. The tests share the
// edit pointer, which Make fills and TearDown frees. Where a test sets a range, SetRange comes
// before the values, because it builds the fields that hold the digits and decimals. A test that
// frees the edit itself must null the pointer, or TearDown would free it twice.
class NumberEdit : public MaskedEditTest {
protected:
    // Overwrites edit without freeing an earlier one, so call it once per test.
    tNumberEdit* Make(tValueLink* link = nullptr, tControl* label = nullptr) {
        edit = new tNumberEdit({0, 0}, {100, 20}, *stream, link, label, 0);
        return edit;
    }
    void TearDown() override {
        // Goes before the base teardown because the edit was built on the fixture's stream.
        delete edit;
        MaskedEditTest::TearDown();
    }
    tNumberEdit* edit = nullptr;
};

TEST_F(NumberEdit, ConstructionAndSignedRangeMask) {
    Make();
    EXPECT_EQ(edit->GetTypeId(), u32(kControlNumberEdit));
    ASSERT_EQ(edit->FieldCount(), 1);
    EXPECT_EQ(edit->Field(0).kind, u32(kKindDigit));
    EXPECT_EQ(edit->Field(0).length, 4);
    EXPECT_EQ(Utf8(edit->GetText()), "0000");

    // 100 needs three digits, so the mask becomes sign, three digits, separator and one decimal.
    edit->SetRange(-50, 100, 1, 1);
    ASSERT_EQ(edit->FieldCount(), 4);
    EXPECT_EQ(edit->Field(0).kind, u32(kKindSign));
    EXPECT_EQ(edit->Field(1).kind, u32(kKindDigit));
    EXPECT_EQ(edit->Field(1).length, 3);
    EXPECT_EQ(edit->Field(2).kind, u32(kKindLiteral));
    EXPECT_EQ(edit->Field(2).character, u16('.'));
    EXPECT_EQ(edit->Field(3).length, 1);
    EXPECT_EQ(edit->Field(3).maximum, 9);
    // The cap is the maximum with its decimals at nine, so 250 becomes 100.9. The lower end has no
    // such allowance: -80 below becomes -50.0.
    edit->SetFloatValue(250.0f);
    EXPECT_EQ(Utf8(edit->GetText()), "+100.9");
    edit->SetFloatValue(-12.34f);
    EXPECT_EQ(Utf8(edit->GetText()), "-012.3");
    EXPECT_FLOAT_EQ(edit->GetFloatValue(), -12.3f);
    EXPECT_EQ(edit->GetValue(), -12);
    edit->SetValue(-80);
    EXPECT_EQ(Utf8(edit->GetText()), "-050.0");
    edit->SetSeparator(',');
    EXPECT_EQ(Utf8(edit->GetText()), "-050,0");
}

TEST_F(NumberEdit, ValuesAreKeptInTheRange) {
    Make();
    struct {
        i32 min, max, decimals;
        u8 isSigned;
        f32 value;
        const char* shown;
        f32 readBack;
    } rows[] = {
        {0, 999, 1, 0, 999.96f, "999.9", 999.9f},  // rounded first (1000.0), then capped
        {0, 999, 1, 0, std::numeric_limits<f32>::quiet_NaN(), "000.0", 0.0f},
        {0, 999, 1, 0, 999.94f, "999.9", 999.9f},
        {0, 999, 1, 0, 12.25f, "012.3", 12.3f},     // half away from zero
        {0, 999, 1, 0, -3.0f, "000.0", 0.0f},
        {0, 999, 1, 0, std::numeric_limits<f32>::infinity(), "999.9", 999.9f},
        {10, 99, 2, 0, 3.0f, "10.00", 10.0f},
        {-50, 100, 1, 1, -75.0f, "-050.0", -50.0f},
        {-50, 100, 1, 1, std::numeric_limits<f32>::quiet_NaN(), "-050.0", -50.0f},
        {-50, 100, 1, 1, -std::numeric_limits<f32>::infinity(), "-050.0", -50.0f},
    };
    // One edit serves all rows, so SetRange has to replace the previous mask. NaN lands on the
    // minimum: 0 in 0..999, -50 in -50..100.
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.min << ".." << r.max << " " << r.value);
        edit->SetRange(r.min, r.max, r.decimals, r.isSigned);
        edit->SetFloatValue(r.value);
        EXPECT_EQ(Utf8(edit->GetText()), r.shown);
        // Neighbouring f32 values near 999.9 lie about 6e-5 apart, so 1e-4 allows roughly one
        // step.
        EXPECT_NEAR(edit->GetFloatValue(), r.readBack, 1e-4);
    }
}

TEST_F(NumberEdit, UnsignedSetValueClampsIntoTheRange) {
    Make();
    struct {
        i32 min, max, value, expect;
    } rows[] = {{0, 9999, -5, 0}, {0, 9999, 12345, 9999}, {100, 500, 5, 100}, {100, 500, -300, 100},
                {0, 9999, INT32_MIN, 0}, {0, 9999, 42, 42}};
    // -300 would fall inside 100..500 if only its sign were dropped; it has to clamp to 100
    // instead.
    for (const auto& r : rows) {
        edit->SetRange(r.min, r.max, 0, 0);
        edit->SetValue(r.value);
        EXPECT_EQ(edit->GetValue(), r.expect) << r.value;
    }
    edit->SetRange(0, 9999, 0, 0);
    edit->SetValue(42);
    EXPECT_EQ(Utf8(edit->GetText()), "0042");
    // Left-aligned edits write the digits first, padded with blanks.
    edit->leftAligned = 1;
    // Assigning leftAligned does not touch the mask, so the range is set again to rebuild it with
    // the blank-padded kind.
    edit->SetRange(0, 9999, 0, 0);
    edit->SetValue(42);
    EXPECT_EQ(edit->Field(0).kind, u32(kKindDigitOrBlank));
    EXPECT_EQ(Utf8(edit->GetText()), "42  ");
    EXPECT_EQ(edit->GetValue(), 42);
}

// onApply is a plain function pointer, so its lambda cannot capture and reaches the edit through
// globals.
tNumberEdit* gApplyEdit = nullptr;
i32 gValueAtApply = -1;

TEST_F(NumberEdit, HelpLabelAndLinkedControl) {
    tRecordingLink link;
    auto* label = new tPlainTestControl({0, 30}, {200, 30}, *stream);
    Make(&link, label);
    gApplyEdit = edit;
    link.onApply = [] { gValueAtApply = gApplyEdit->GetValue(); };
    edit->SetValue(17);

    EXPECT_EQ(edit->SetEditMode(1), 1);
    EXPECT_EQ(link.editing, 1);
    EXPECT_EQ(link.applied, 0);
    EXPECT_EQ(Utf8(label->text), std::string(TextOf(0, kTextNumberEditHelpMove)) + "\n" +
                                      TextOf(0, kTextNumberEditHelpAdjust));
    // Three steps right go from the thousands to the units, where Up turns 0017 into 0018.
    Drive(*edit, "RRRU");
    EXPECT_EQ(edit->SetEditMode(0), 0);
    EXPECT_EQ(link.editing, 0);
    EXPECT_EQ(link.applied, 1);
    // The linked control is told after the commit: it reads the new value.
    EXPECT_EQ(gValueAtApply, 18);

    // Exit clears the editing flag without applying.
    Drive(*edit, "E U X");
    EXPECT_EQ(link.editing, 0);
    EXPECT_EQ(link.applied, 1);
    // Up had changed a digit before Exit, yet the value from before editing is back.
    EXPECT_EQ(edit->GetValue(), 18);

    // The help lines follow the character set's language.
    edit->SetCharSet(4);
    Drive(*edit, "E");
    EXPECT_EQ(Utf8(label->text), std::string(TextOf(4, kTextNumberEditHelpMove)) + "\n" +
                                      TextOf(4, kTextNumberEditHelpAdjust));
    Drive(*edit, "X");
    // The edit holds the label; it goes with the edit.
    delete edit;
    // Freed within the test because link is a local that is gone by the time TearDown runs.
    edit = nullptr;
}

TEST_F(NumberEdit, NoLinkTellsNothing) {
    // Taken before Make, so whatever the edit allocates must be returned by its delete.
    const u32 baseline = HeapBytesInUse();
    Make();
    edit->SetValue(5);
    // Editing starts on the thousands digit, so Up turns 0005 into 1005; the second E commits with
    // a null link and label.
    Drive(*edit, "E U E");
    EXPECT_EQ(edit->GetValue(), 1005);
    delete edit;
    edit = nullptr;
    EXPECT_EQ(HeapBytesInUse(), baseline);
}

} // namespace

} // namespace number_edit_test
