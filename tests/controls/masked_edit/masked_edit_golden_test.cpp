// Golden pictures of the masked and text edits: each state that draws differently
// (focus, edit mode with its cursor, the caret of the keyboard's entry line, captions
// above and beside, an input hint, choice characters of sets 0, 18, 21 and 22, night),
// with pixel probes.
#include "controls/masked_edit/custom_edit.h"
#include "controls/masked_edit/time_edit.h"
#include "controls/text_edit/text_edit.h"
#include "graphics/canvas/font_table.h"
#include "graphics/fonts/font_records.h"
#include "graphics/text/text_extent.h"
#include "graphics/text/text_flags.h"
#include "tests/controls/masked_edit_support.h"

#include <functional>

namespace {

class MaskedEditGolden : public MaskedEditTest {
protected:
    // The colours a window leaves in the canvas before its controls draw: text slots, the
    // highlight slots and the 3-D frame slots.
    void PrimeWindowSlots() {
        stream->SetSchemeColor(1, kColorText);
        stream->SetSchemeColor(3, kColorShade);
        stream->SetSchemeColor(4, kColorPaper);
        stream->SetSchemeColor(6, kColorInk);
        stream->SetSchemeColor(7, kColorPaper);
        stream->SetSchemeColor(8, kColorShade);
        stream->SetSchemeColor(9, kColorPaper);
        stream->SetSchemeColor(10, kColorHighlightText);
        stream->SetSchemeColor(11, kColorInk);
        stream->SetSchemeColor(12, kColorHighlightText);
        stream->SetSchemeColor(13, kColorShade);
        stream->SetSchemeColor(14, kColorShade);
        stream->SetSchemeColor(15, kColorShade);
    }

    // The canvas for a control, primed; the control is drawn, then compared.
    void Check(tMaskEditControl& edit, u8 focusedLook, const char* name,
               const std::function<void(tMaskEditControl&)>& probes) {
        SCOPED_TRACE(name);
        GoldenCanvas(edit.width, edit.height);
        ASSERT_NE(canvas, nullptr);
        PrimeWindowSlots();
        edit.Draw(focusedLook);
        probes(edit);
        EXPECT_TRUE(MatchesGolden(*canvas, std::string("masked_edit_") + name));
    }

    // Pixels of the highlight colour (slot 13, Shade) inside the value box, in columns
    // x0..x1 and outside them.
    void CountHighlight(const tMaskEditControl& e, i32 x0, i32 x1, i32* inside, i32* outside) const {
        *inside = *outside = 0;
        for (i32 y = e.top + 2; y <= e.bottom - 2; ++y)
            for (i32 x = e.left + 2; x <= e.right - 2; ++x)
                if (Pixel(x, y) == Grey(kColorShade)) ++*(x >= x0 && x <= x1 ? inside : outside);
    }
};

const tMaskField kClock[] = {Field(kKindDigit, 2, 23, '0'), Field(kKindLiteral, 1, 0, ':'),
                             Field(kKindDigit, 2, 59, '0'), Field(kKindLiteral, 1, 0, ':'),
                             Field(kKindDigit, 2, 59, '0')};

TEST_F(MaskedEditGolden, States) {
    const tPoint16 at{kGoldenMargin, kGoldenMargin};
    const tSize16 size{120, 20};
    {
        tCustomEdit e(at, size, *stream, 0);
        e.SetFields(kClock, 5);
        e.SetMaskedText(tString("12:34:56"), 1);
        Check(e, 1, "plain", [&](tMaskEditControl& c) {
            // Inside the value box, right of the text: the list background.
            EXPECT_EQ(Pixel(c.right - 3, c.bottom - 2), Grey(kColorListBack));
            // Nothing outside the control.
            EXPECT_EQ(Pixel(c.left - 2, c.top - 2), Grey(kColorWindowBack));
            EXPECT_GT(CountOtherThan(c.left + 2, c.top + 2, c.left + 40, c.bottom - 2, Grey(kColorListBack)), 20);
        });
        e.SetFocus(1);
        Check(e, 1, "focused", [&](tMaskEditControl& c) {
            // The double outline two pixels out, in the focus colour.
            EXPECT_EQ(Pixel(c.left - 2, c.top - 2), Grey(kColorFocus));
            EXPECT_EQ(Pixel(c.right + 2, c.bottom + 2), Grey(kColorFocus));
        });
        e.SetEditMode(1);
        Drive(e, "RRR");
        ASSERT_EQ(e.GetCursor(), 4);
        Check(e, 1, "edit_cursor", [&](tMaskEditControl& c) {
            // The cursor box: the highlight (slot 13) over the cursor character's columns,
            // from the line's top, and not before it.
            const i32 x = c.left - c.hScroll + 4 + c.cursorX;
            i32 inside = 0, outside = 0;
            CountHighlight(c, x, x + c.cursorWidth - 1, &inside, &outside);
            EXPECT_GT(inside, c.cursorWidth * 4);
            EXPECT_EQ(outside, 0);
        });
        e.blockCursor = 1;
        Check(e, 1, "edit_caret", [&](tMaskEditControl& c) {
            // The caret form: four columns around the cursor character's start.
            const i32 x = c.left - c.hScroll + 4 + c.cursorX;
            i32 inside = 0, outside = 0;
            CountHighlight(c, x - 2, x + 1, &inside, &outside);
            EXPECT_GT(inside, 8);
            EXPECT_EQ(outside, 0);
        });
        UseScheme(kNightScheme);
        e.blockCursor = 0;
        Check(e, 1, "edit_cursor_night", [&](tMaskEditControl& c) {
            EXPECT_EQ(Pixel(c.left - 2, c.top - 2), Grey(kColorFocus));
            EXPECT_GT(CountOtherThan(c.left, c.top, c.right, c.bottom, Grey(kColorListBack)), 100);
        });
        UseScheme(kDayScheme);
    }
    {
        tTimeEdit e(at, {120, 40}, *stream, 1);
        e.SetText(tString("Depth"), 1);
        e.SetMaskedText(tString("07:30:00"), 1);
        Check(e, 1, "caption_above", [&](tMaskEditControl& c) {
            // The caption stands above the value box on the window face.
            EXPECT_GT(CountOtherThan(c.left, c.top, c.right, c.top + c.textHeight, Grey(kColorWindowBack)), 10);
            const i32 y0 = c.top + c.textHeight + 4;
            EXPECT_EQ(Pixel(c.right - 3, c.bottom - 2), Grey(kColorListBack));
            EXPECT_EQ(Pixel(c.right - 4, y0 - 2), Grey(kColorWindowBack));
        });
        e.SetFocus(1);
        Check(e, 1, "caption_above_focused", [&](tMaskEditControl& c) {
            EXPECT_EQ(Pixel(c.left - 2, c.top - 2), Grey(kColorFocus));
        });
    }
    {
        tCustomEdit e(at, {200, 20}, *stream, 1);
        e.SetCaptionWidth(40);
        e.SetText(tString("Gain"), 1);
        e.SetFields(kClock, 5);
        e.SetMaskedText(tString("01:02:03"), 1);
        Check(e, 1, "caption_share", [&](tMaskEditControl& c) {
            const i32 x0 = c.ValueLeft();
            // The caption on the face left of x0, the value box from x0 + 1.
            EXPECT_GT(CountOtherThan(c.left, c.top, x0 - 1, c.bottom, Grey(kColorWindowBack)), 10);
            EXPECT_EQ(Pixel(c.right - 3, c.bottom - 2), Grey(kColorListBack));
            EXPECT_EQ(Pixel(x0 - 1, c.bottom - 1), Grey(kColorWindowBack));
        });
        e.active = 0;
        Check(e, 1, "caption_share_inactive", [](tMaskEditControl&) {});
    }
    {
        tCustomEdit e(at, {150, 20}, *stream, 0);
        const tMaskField text = Field(kKindText, 1, 12);
        e.SetFields(&text, 1);
        e.SetMaskedText(tString("New"), 1);
        e.SetHint(tString("new york"));
        Check(e, 1, "hint", [&](tMaskEditControl& c) {
            // The rest of the hint, in the shadow look, right of the text.
            tTextSize shown;
            GetTextExtent(FontTableEntry(c.textFont), tString("New"), shown);
            const i32 restLeft = c.left + 4 + shown.width + 2;
            EXPECT_GT(CountOtherThan(restLeft, c.top + 2, c.right - 2, c.bottom - 2, Grey(kColorListBack)), 10);
        });
        e.SetHint(tString("Boston"));
        Check(e, 1, "hint_not_matching", [&](tMaskEditControl& c) {
            tTextSize shown;
            GetTextExtent(FontTableEntry(c.textFont), tString("New"), shown);
            const i32 restLeft = c.left + 4 + shown.width + 2;
            EXPECT_EQ(CountOtherThan(restLeft, c.top + 2, c.right - 2, c.bottom - 2, Grey(kColorListBack)), 0);
        });
    }
    // Choice characters and alphabets of sets 0, 18, 21 and 22.
    const tMaskField choices[] = {Field(kKindNorthSouth, 1), Field(kKindLiteral, 1, 0, ' '), Field(kKindWestEast, 1),
                                  Field(kKindLiteral, 1, 0, ' '), Field(kKindUpDown, 1),
                                  Field(kKindLiteral, 1, 0, ' '), Field(kKindRightLeft, 1),
                                  Field(kKindLiteral, 1, 0, ' '), Field(kKindText, 6)};
    for (u32 set : {0u, 18u, 21u, 22u}) {
        tCustomEdit e(at, {200, 20}, *stream, 0);
        e.SetCharSet(set);
        e.SetFields(choices, 9);
        e.ResetFromMask();
        // The alphabet's second to seventh characters in the text field.
        tString t = e.GetText();
        const tString& alphabet = MaskCharSet(set, kKindText);
        for (i32 i = 0; i < 6; ++i) t.SetCharAt(8 + i, alphabet.CharAt(1 + i));
        e.SetMaskedText(t, 1);
        const std::string name = "set" + std::to_string(set);
        Check(e, 1, name.c_str(), [&](tMaskEditControl& c) {
            EXPECT_EQ(c.editText.CharAt(0), MaskCharSet(set, kKindNorthSouth).CharAt(0));
            EXPECT_GT(CountOtherThan(c.left + 2, c.top + 2, c.right - 2, c.bottom - 2, Grey(kColorListBack)), 40);
        });
    }
    // A text edit draws its embedded edit.
    {
        tTextEdit e(at, {120, 20}, *stream, nullptr, 0);
        e.SetText(tString("Waypoint 7"));
        GoldenCanvas(e.width, e.height);
        PrimeWindowSlots();
        e.SetFocus(1);
        e.Draw(1);
        EXPECT_EQ(Pixel(e.left - 2, e.top - 2), Grey(kColorFocus));
        EXPECT_TRUE(MatchesGolden(*canvas, "masked_edit_text_edit_focused"));
    }
}

} // namespace
