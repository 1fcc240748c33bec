// Golden pictures of the switch box: each of three choices, focused, in edit mode with
// both looks, an inactive choice, no choices, a caption plain, focused and in edit mode,
// night; with probes of the box, the arrow buttons and images, and the text's highlight.
#include "tests/controls/chooser_fixture.h"
#include "controls/switch_box/switch_box.h"

#include <functional>
#include <string>

namespace {

class SwitchBoxGolden : public ChooserTest {
protected:
    void Check(tSwitchBox& s, u8 focusedLook, const char* name,
               const std::function<void(tSwitchBox&)>& probes) {
        SCOPED_TRACE(name);
        GoldenCanvas(s.width, s.height);
        ASSERT_NE(canvas, nullptr);
        PrimeFrameSlots();
        s.Draw(focusedLook);
        probes(s);
        EXPECT_TRUE(MatchesGolden(*canvas, std::string("switch_box_") + name));
    }

    // The box from y0: its raised frame (outer top-left slot 8, Shade), the arrow buttons
    // (flat frames: top-left slot 7, Paper; faces the window face), the line left of the
    // right button, and the arrow images (dark pixels at their middle rows).
    void ProbeBox(const tSwitchBox& s, i32 y0) {
        const i32 m = y0 + (s.bottom - y0) / 2;
        EXPECT_EQ(Pixel(s.left + 20, y0), Grey(kColorShade));
        EXPECT_EQ(Pixel(s.left + 2, y0 + 3), Grey(kColorPaper));
        EXPECT_EQ(Pixel(s.right - 12, y0 + 3), Grey(kColorPaper));
        EXPECT_EQ(Pixel(s.left + 3, y0 + 3), Grey(kColorWindowBack));
        EXPECT_EQ(Pixel(s.right - 13, m), Grey(kColorWindowBack));
        EXPECT_GT(5 * 9 - CountOtherThan(s.left + 5, m - 4, s.left + 9, m + 4, Grey(kColorText)),
                  5);
        EXPECT_GT(5 * 9 - CountOtherThan(s.right - 9, m - 4, s.right - 5, m + 4, Grey(kColorText)),
                  5);
    }

    // Pixels of `grey` in the text area between the buttons.
    i32 InTextArea(const tSwitchBox& s, i32 y0, u8 grey) const {
        const i32 x0 = s.left + 13, x1 = s.right - 14, ya = y0 + 2, yb = s.bottom - 2;
        return (x1 - x0 + 1) * (yb - ya + 1) - CountOtherThan(x0, ya, x1, yb, grey);
    }
};

TEST_F(SwitchBoxGolden, States) {
    const tPoint16 at{kGoldenMargin, kGoldenMargin};
    {
        tSwitchBox s(at, {120, 24}, *stream, 0);
        Check(s, 1, "empty", [&](tSwitchBox& c) {
            ProbeBox(c, c.top);
            EXPECT_EQ(InTextArea(c, c.top, Grey(kColorText)), 0);
            EXPECT_TRUE(NothingOutside(c));
        });
        s.AddChoice(tString("Off"), 1);
        s.AddChoice(tString("Medium"), 1);
        s.AddChoice(tString("Engraved"), 0);
        Check(s, 1, "choice_0", [&](tSwitchBox& c) {
            ProbeBox(c, c.top);
            EXPECT_GT(InTextArea(c, c.top, Grey(kColorText)), 20);
            EXPECT_EQ(InTextArea(c, c.top, Grey(kColorListSlot3)), 0);
            // The text starts at left + 15: nothing dark before it.
            EXPECT_EQ(CountOtherThan(c.left + 13, c.top + 2, c.left + 14, c.bottom - 2,
                                     Grey(kColorListBack)),
                      0);
            EXPECT_TRUE(NothingOutside(c));
        });
        s.SetIndex(1);
        Check(s, 1, "choice_1", [&](tSwitchBox& c) {
            // Centred on the box's middle: as many text rows above it as below, give or
            // take one.
            i32 firstRow = -1, lastRow = -1;
            for (i32 y = c.top + 2; y <= c.bottom - 2; ++y)
                if (CountOtherThan(c.left + 13, y, c.right - 14, y, Grey(kColorListBack)) > 0) {
                    if (firstRow < 0) firstRow = y;
                    lastRow = y;
                }
            const i32 m = c.top + (c.bottom - c.top) / 2;
            EXPECT_LE(std::abs((m - firstRow) - (lastRow - m)), 3);
        });
        s.SetIndex(2);
        Check(s, 1, "choice_inactive", [&](tSwitchBox& c) {
            // Engraved: the letters in slot 3 (colour id 19) over their shadow in slot 4
            // (colour id 0); a plain choice has no letters of colour id 19.
            EXPECT_GT(InTextArea(c, c.top, Grey(kColorListSlot3)), 20);
            EXPECT_GT(InTextArea(c, c.top, Grey(kColorNone)), 20);
        });
        s.SetIndex(1);
        s.SetFocus(1);
        Check(s, 1, "focused", [&](tSwitchBox& c) {
            EXPECT_EQ(Pixel(c.left - 2, c.top - 2), Grey(kColorFocus));
            EXPECT_EQ(Pixel(c.right + 2, c.bottom + 2), Grey(kColorFocus));
            ProbeBox(c, c.top);
        });
        s.SetEditMode(1);
        Check(s, 1, "edit", [&](tSwitchBox& c) {
            // The whole text highlighted in slot 11 (Ink), the letters in slot 10.
            EXPECT_GT(InTextArea(c, c.top, Grey(kColorInk)), 60);
            EXPECT_GT(InTextArea(c, c.top, Grey(kColorHighlightText)), 20);
            EXPECT_EQ(Pixel(c.left + 13, c.top + 6), Grey(kColorListBack));
        });
        Check(s, 0, "edit_unfocused_look", [&](tSwitchBox& c) {
            // The second look: slot 13 (Shade) behind the letters.
            EXPECT_GT(InTextArea(c, c.top, Grey(kColorShade)), 60);
            EXPECT_EQ(InTextArea(c, c.top, Grey(kColorInk)), 0);
        });
        UseScheme(kNightScheme);
        Check(s, 1, "edit_night", [&](tSwitchBox& c) {
            EXPECT_EQ(Pixel(c.left - 2, c.top - 2), Grey(kColorFocus));
            EXPECT_GT(InTextArea(c, c.top, Grey(kColorInk)), 60);
        });
        UseScheme(kDayScheme);
    }
    {
        tSwitchBox s(at, {140, 44}, *stream, 1);
        s.SetText(tString("Units"), 0);
        s.AddChoice(tString("Feet"), 1);
        s.AddChoice(tString("Metres"), 1);
        s.SetIndex(1);
        const i32 y0 = s.top + s.textHeight + 4;
        Check(s, 1, "caption", [&](tSwitchBox& c) {
            ProbeBox(c, y0);
            EXPECT_GT(
                CountOtherThan(c.left + 2, c.top + 2, c.right, y0 - 2, Grey(kColorWindowBack)), 15);
            EXPECT_TRUE(NothingOutside(c));
        });
        s.SetFocus(1);
        Check(s, 1, "caption_focused", [&](tSwitchBox& c) {
            // Box style 2 (slot 11, Ink) over the caption down to y0 - 1; no outline.
            EXPECT_EQ(Pixel(c.right, c.top), Grey(kColorInk));
            EXPECT_EQ(Pixel(c.right, y0 - 1), Grey(kColorInk));
            EXPECT_TRUE(NothingOutside(c));
        });
        s.SetEditMode(1);
        Check(s, 1, "caption_edit", [&](tSwitchBox& c) {
            EXPECT_EQ(Pixel(c.right, c.top), Grey(kColorShade));
            EXPECT_GT(InTextArea(c, y0, Grey(kColorInk)), 60);
        });
    }
}

TEST_F(SwitchBoxGolden, DisabledAndTinyBoxesDrawInsideThemselves) {
    tSwitchBox s({kGoldenMargin, kGoldenMargin}, {120, 24}, *stream, 0);
    s.AddChoice(tString("On"), 1);
    s.SetEnabled(0);
    GoldenCanvas(s.width, s.height);
    PrimeFrameSlots();
    s.Draw(1);
    EXPECT_EQ(
        CountOtherThan(0, 0, canvas->Width() - 1, canvas->Height() - 1, Grey(kColorWindowBack)), 0);

    for (const tSize16 size : {tSize16{20, 24}, tSize16{120, 3}, tSize16{1, 1}}) {
        for (const u8 caption : {u8(0), u8(1)}) {
            tSwitchBox t({kGoldenMargin, kGoldenMargin}, size, *stream, caption);
            if (caption) t.SetText(tString("Units"), 0);
            t.AddChoice(tString("A long choice"), 1);
            t.SetEditMode(1);
            GoldenCanvas(t.width, t.height);
            PrimeFrameSlots();
            t.Draw(1);
            EXPECT_TRUE(NothingOutside(t))
                << size.width << " x " << size.height << " caption " << int(caption);
        }
    }
}

} // namespace
