// Golden pictures of the spinner: plain, focused (the focus outline without a caption), a
// caption plain, focused, in edit mode and inactive, each button held, night; with probes
// of the buttons' frames, the arrows, the number edit and the caption frame.
#include "tests/controls/chooser_fixture.h"
#include "controls/spinner/spinner.h"

#include <functional>
#include <string>

namespace {

class SpinnerGolden : public ChooserTest {
protected:
    void Check(tSpinner& s, u8 focusedLook, const char* name, const std::function<void(tSpinner&)>& probes) {
        SCOPED_TRACE(name);
        GoldenCanvas(s.width, s.height);
        ASSERT_NE(canvas, nullptr);
        PrimeFrameSlots();
        s.Draw(focusedLook);
        probes(s);
        EXPECT_TRUE(MatchesGolden(*canvas, std::string("spinner_") + name));
    }

    // Probes of the two buttons from `y0` (the body's top): the top-left lines of each
    // frame (outer slot 9 and inner slot 7, Paper, when up; outer slot 8, Shade, and
    // inner slot 6, Ink, when held), and the arrows.
    void ProbeButtons(const tSpinner& s, i32 y0, bool upHeld, bool downHeld) {
        const i32 middle = (y0 + s.bottom) / 2;
        EXPECT_EQ(Pixel(s.left + 8, y0), Grey(upHeld ? kColorShade : kColorPaper));
        EXPECT_EQ(Pixel(s.left, y0 + 3), Grey(upHeld ? kColorShade : kColorPaper));
        EXPECT_EQ(Pixel(s.left + 8, middle), Grey(downHeld ? kColorShade : kColorPaper));
        // The inner top-left line: slot 7 (Paper) when up, slot 6 (Ink) when held.
        EXPECT_EQ(Pixel(s.left + 3, middle + 1), Grey(downHeld ? kColorInk : kColorPaper));
        // The bottom-right line of a button that is up: slot 6, Ink.
        EXPECT_EQ(Pixel(s.left + 16, y0 + 3), Grey(upHeld ? kColorPaper : kColorInk));
        // The arrows, in the text colour, just inside their bases.
        EXPECT_EQ(Pixel(s.left + 8, middle - 5), Grey(kColorText));
        EXPECT_EQ(Pixel(s.left + 8, middle + 5), Grey(kColorText));
        // Their apexes' neighbours stay the face.
        EXPECT_EQ(Pixel(s.left + 4, y0 + 4), Pixel(s.left + 4, middle - 8));
    }

    // The number edit: its face right of the digits, and digits in it.
    void ProbeEdit(const tSpinner& s, i32 y0) {
        const tNumberEdit& e = s.NumberEdit();
        EXPECT_EQ(e.left, s.left + tSpinner::kEditOffset);
        EXPECT_EQ(e.top, y0);
        EXPECT_EQ(Pixel(e.right - 3, e.bottom - 3), Grey(kColorListBack));
        EXPECT_GT(CountOtherThan(e.left + 3, e.top + 3, e.right - 3, e.bottom - 3, Grey(kColorListBack)), 15);
    }
};

TEST_F(SpinnerGolden, States) {
    const tPoint16 at{kGoldenMargin, kGoldenMargin};
    {
        tSpinner s(at, {80, 26}, *stream, 0);
        s.SetRange(0, 999, 0);
        s.SetValue(42);
        Check(s, 1, "plain", [&](tSpinner& c) {
            ProbeButtons(c, c.top, false, false);
            ProbeEdit(c, c.top);
            EXPECT_TRUE(NothingOutside(c));
            // The gap between the buttons and the edit is the window face.
            EXPECT_EQ(Pixel(c.left + 18, c.top + 5), Grey(kColorWindowBack));
        });
        s.SetFocus(1);
        Check(s, 1, "focused", [&](tSpinner& c) {
            // The double outline two pixels out; the gap inside stays the face.
            EXPECT_EQ(Pixel(c.left - 2, c.top - 2), Grey(kColorFocus));
            EXPECT_EQ(Pixel(c.right + 2, c.bottom + 2), Grey(kColorFocus));
            EXPECT_EQ(CountOtherThan(c.left + 17, c.top, c.left + 20, c.bottom, Grey(kColorWindowBack)), 0);
            ProbeButtons(c, c.top, false, false);
        });
        s.SetEditMode(1);
        s.OnUpKey(1);
        Check(s, 1, "up_held", [&](tSpinner& c) {
            ProbeButtons(c, c.top, true, false);
            EXPECT_EQ(c.NumberEdit().GetValue(), 43);
        });
        s.OnUpKey(0);
        s.OnDownKey(1);
        Check(s, 1, "down_held", [&](tSpinner& c) { ProbeButtons(c, c.top, false, true); });
        UseScheme(kNightScheme);
        Check(s, 1, "down_held_night", [&](tSpinner& c) {
            ProbeButtons(c, c.top, false, true);
            EXPECT_EQ(Pixel(c.left - 2, c.top - 2), Grey(kColorFocus));
        });
        UseScheme(kDayScheme);
    }
    {
        tSpinner s(at, {100, 60}, *stream, 1);
        s.SetText(tString("Heading"), 0);
        s.SetRange(350, 10, 1);
        s.SetAngleMode(1);
        s.SetValue(355);
        const i32 y0 = s.top + s.textHeight + 5;
        Check(s, 1, "caption", [&](tSpinner& c) {
            ProbeButtons(c, y0, false, false);
            ProbeEdit(c, y0);
            EXPECT_EQ(c.NumberEdit().GetValue(), 355);
            // The caption's letters on the window face above the body.
            EXPECT_GT(CountOtherThan(c.left + 2, c.top + 2, c.right, y0 - 2, Grey(kColorWindowBack)), 15);
            EXPECT_TRUE(NothingOutside(c));
        });
        s.SetFocus(1);
        Check(s, 1, "caption_focused", [&](tSpinner& c) {
            // Box style 2 over the caption: filled with slot 11 (Ink) to its last row.
            EXPECT_EQ(Pixel(c.right, c.top), Grey(kColorInk));
            EXPECT_EQ(Pixel(c.right, c.top + c.textHeight + 3), Grey(kColorInk));
            EXPECT_EQ(Pixel(c.right, y0 - 1), Grey(kColorWindowBack));
            EXPECT_TRUE(NothingOutside(c));
        });
        s.SetEditMode(1);
        Check(s, 1, "caption_edit", [&](tSpinner& c) {
            // Box style 3: slot 13 (Shade).
            EXPECT_EQ(Pixel(c.right, c.top), Grey(kColorShade));
        });
        s.CancelEdit();
        s.SetFocus(0);
        s.active = 0;
        Check(s, 1, "caption_inactive", [&](tSpinner& c) {
            // The engraved caption: glyphs in slot 3 (Shade) over their shadow in slot 4
            // (Paper), none in the text colour.
            const i32 area = (c.right - c.left - 1) * (y0 - 3 - c.top);
            EXPECT_GT(area - CountOtherThan(c.left + 2, c.top + 2, c.right, y0 - 2, Grey(kColorShade)), 15);
            EXPECT_GT(area - CountOtherThan(c.left + 2, c.top + 2, c.right, y0 - 2, Grey(kColorPaper)), 15);
            EXPECT_EQ(area - CountOtherThan(c.left + 2, c.top + 2, c.right, y0 - 2, Grey(kColorText)), 0);
        });
    }
}

TEST_F(SpinnerGolden, DisabledAndTinySpinnersDrawInsideThemselves) {
    tSpinner s({kGoldenMargin, kGoldenMargin}, {80, 26}, *stream, 0);
    s.SetEnabled(0);
    GoldenCanvas(s.width, s.height);
    PrimeFrameSlots();
    s.Draw(1);
    EXPECT_EQ(CountOtherThan(0, 0, canvas->Width() - 1, canvas->Height() - 1, Grey(kColorWindowBack)), 0);

    // Too short for arrows, too narrow for the edit, a caption taller than the control.
    for (const tSize16 size : {tSize16{80, 6}, tSize16{10, 20}, tSize16{1, 1}}) {
        for (const u8 caption : {u8(0), u8(1)}) {
            tSpinner t({kGoldenMargin, kGoldenMargin}, size, *stream, caption);
            if (caption) t.SetText(tString("Range"), 0);
            GoldenCanvas(t.width, t.height);
            PrimeFrameSlots();
            t.Draw(1);
            EXPECT_TRUE(NothingOutside(t)) << size.width << " x " << size.height << " caption " << int(caption);
        }
    }
}

} // namespace
