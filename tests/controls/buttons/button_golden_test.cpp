// Golden pictures of buttons, check boxes, radio buttons and frames in each state, on a
// canvas 4 pixels larger than the control each side, filled in colour id 6; one night
// picture of each. Each case also checks pixels worked out by hand.
#include "tests/controls/control_fixture.h"
#include "controls/buttons/button.h"
#include "controls/buttons/check_box.h"
#include "controls/buttons/radio_button.h"
#include "controls/frame/frame.h"

#include <string>

namespace {

class ButtonGolden : public ControlTest {
protected:
    template <class T>
    T MakeOn(tSize16 size, const char* caption, u16 scheme) {
        UseScheme(scheme);
        const tPoint16 at = GoldenCanvas(size.width, size.height);
        T control(at, size, *stream);
        control.SetText(tString(caption), 1);
        return control;
    }
};

constexpr tSize16 kButtonSize{90, 30};
constexpr tSize16 kCheckSize{150, 26};
constexpr tSize16 kRadioSize{130, 26};
constexpr tSize16 kFrameSize{140, 70};

TEST_F(ButtonGolden, Buttons) {
    const struct {
        const char* name;
        u8 focused, focusedLook, active;
        u16 scheme;
    } cases[] = {
        {"button", 0, 1, 1, kDayScheme},
        {"button_focused", 1, 1, 1, kDayScheme},
        {"button_focused_plain", 1, 0, 1, kDayScheme},
        {"button_inactive", 0, 1, 0, kDayScheme},
        {"button_focused_night", 1, 1, 1, kNightScheme},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseScheme(c.scheme);
        const tPoint16 at = GoldenCanvas(kButtonSize.width, kButtonSize.height);
        tButton b(at, kButtonSize, *stream);
        b.SetText(tString("Accept"), 1);
        b.SetFocus(c.focused);
        b.active = c.active;
        b.Draw(c.focusedLook);
        EXPECT_TRUE(MatchesGolden(*canvas, c.name));

        const bool frame = c.focused && c.focusedLook;
        // The focus frame: two outlines two pixels out, a dot screen on the rectangle.
        EXPECT_EQ(Pixel(b.left - 2, b.top - 2), frame ? Grey(kColorFocus) : Grey(kColorWindowBack));
        EXPECT_EQ(Pixel(b.left - 1, b.bottom + 1), frame ? Grey(kColorFocus) : Grey(kColorWindowBack));
        EXPECT_EQ(Pixel(b.right + 2, b.top + 10), frame ? Grey(kColorFocus) : Grey(kColorWindowBack));
        EXPECT_EQ(Pixel(b.left - 3, b.top - 3), Grey(kColorWindowBack));
        EXPECT_EQ(Pixel(b.left, b.top) == Grey(kColorFocus), frame) << "the dot screen's first dot";
        // The caption's ink: over the focus dots the focused caption's colour (white by
        // day, black at night), highlighted when focused without them, engraved (slot 3)
        // when inactive, else the button's text colour.
        const u8 ink = frame       ? Grey(kColorFocusedCaption)
                       : c.focused ? Grey(kColorHighlightText)
                       : c.active  ? Grey(kColorValueText)
                                   : Grey(kColorShade);
        EXPECT_EQ(Grey(kColorFocusedCaption), c.scheme == kNightScheme ? 0 : 15);
        i32 inkPixels = 0;
        for (i32 y = b.top + 4; y <= b.bottom - 4; ++y)
            for (i32 x = b.left + 20; x <= b.right - 20; ++x) inkPixels += Pixel(x, y) == ink;
        EXPECT_GT(inkPixels, 20);
    }
}

TEST_F(ButtonGolden, CheckBoxes) {
    const struct {
        const char* name;
        u8 focused, focusedLook, ticked, boxOnLeft;
        u16 scheme;
    } cases[] = {
        {"check_box", 0, 1, 0, 0, kDayScheme},
        {"check_box_ticked", 0, 1, 1, 0, kDayScheme},
        {"check_box_focused", 1, 1, 0, 0, kDayScheme},
        {"check_box_focused_plain", 1, 0, 1, 0, kDayScheme},
        {"check_box_left", 0, 1, 1, 1, kDayScheme},
        {"check_box_ticked_focused_night", 1, 1, 1, 0, kNightScheme},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseScheme(c.scheme);
        const tPoint16 at = GoldenCanvas(kCheckSize.width, kCheckSize.height);
        tCheckBox b(at, kCheckSize, *stream);
        b.SetText(tString("Alarm on"), 1);
        b.SetFocus(c.focused);
        b.ticked = c.ticked;
        b.boxOnLeft = c.boxOnLeft;
        b.Draw(c.focusedLook);
        EXPECT_TRUE(MatchesGolden(*canvas, c.name));

        const bool frame = c.focused;
        EXPECT_EQ(Pixel(b.left - 2, b.top - 2), frame ? Grey(kColorFocus) : Grey(kColorWindowBack));
        // The box: 22 x 22 at the left or right edge, centred: (26 - 22) / 2 = 2 down.
        const i32 boxX = c.boxOnLeft ? b.left : b.right - 21;
        const i32 boxY = b.top + 2;
        EXPECT_EQ(Pixel(boxX + 3, boxY + 3), Grey(kColorText)) << "the box's inner edge";
        EXPECT_EQ(Pixel(boxX + 6, boxY + 10), c.ticked ? Grey(kColorText) : Grey(kColorListBack)) << "the tick";
        // The caption beside the box, the caption gap away from it.
        const i32 gap = ControlLayoutValues().captionGap;
        const i32 captionLeft = c.boxOnLeft ? b.left + gap + 22 : b.left;
        const i32 captionRight = c.boxOnLeft ? b.right : b.right - gap - 22;
        EXPECT_GT(CountOtherThan(captionLeft, b.top, captionRight, b.bottom, Grey(kColorWindowBack)), 20);
        // Nothing in the gap but the focus dots.
        for (i32 y = b.top; y <= b.bottom; ++y)
            for (i32 x = (c.boxOnLeft ? b.left + 22 : captionRight + 1);
                 x < (c.boxOnLeft ? captionLeft : b.right - 21); ++x) {
                const u8 p = Pixel(x, y);
                EXPECT_TRUE(p == Grey(kColorWindowBack) || (frame && p == Grey(kColorFocus))) << x << ", " << y;
            }
    }
}

TEST_F(ButtonGolden, RadioButtons) {
    const struct {
        const char* name;
        u8 focused, focusedLook, selected, active;
        u16 scheme;
    } cases[] = {
        {"radio", 0, 1, 0, 1, kDayScheme},
        {"radio_selected", 0, 1, 1, 1, kDayScheme},
        {"radio_focused", 1, 1, 1, 1, kDayScheme},
        {"radio_focused_plain", 1, 0, 0, 1, kDayScheme},
        {"radio_inactive", 0, 1, 1, 0, kDayScheme},
        {"radio_focused_night", 1, 1, 1, 1, kNightScheme},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseScheme(c.scheme);
        const tPoint16 at = GoldenCanvas(kRadioSize.width, kRadioSize.height);
        tRadioButton r(at, kRadioSize, *stream);
        r.SetText(tString("Metres"), 1);
        r.SetFocus(c.focused);
        r.selected = c.selected;
        r.active = c.active;
        r.Draw(c.focusedLook);
        EXPECT_TRUE(MatchesGolden(*canvas, c.name));

        // The indicator at (left, top + size / 2 - 4), its dot in the middle when selected.
        const i32 y = r.top + r.fontMetricB / 2 - 4;
        EXPECT_EQ(Pixel(r.left, y + 6), Grey(kColorBarShadow)) << "the circle's left edge";
        EXPECT_EQ(Pixel(r.left + 6, y + 6), c.selected ? Grey(kColorText) : Grey(kColorListBack));
        // The focus box from left + 14 behind the caption: Ink with the focused look,
        // Shade without.
        const u8 box = c.focusedLook ? Grey(kColorInk) : Grey(kColorShade);
        EXPECT_EQ(Pixel(r.left + 14, r.top), c.focused ? box : Grey(kColorWindowBack));
        EXPECT_EQ(Pixel(r.left + 13, r.top), Grey(kColorWindowBack));
        const i32 boxRight = std::min(r.left + r.textWidth + 17, i32(r.right));
        EXPECT_EQ(Pixel(boxRight, r.top), c.focused ? box : Grey(kColorWindowBack));
        EXPECT_EQ(Pixel(boxRight + 1, r.top), Grey(kColorWindowBack));
    }
}

TEST_F(ButtonGolden, Frames) {
    const struct {
        const char* name;
        const char* caption;
        u8 framed, active;
        u16 scheme;
    } cases[] = {
        {"frame", "Depth", 0, 1, kDayScheme},
        {"frame_inactive", "Depth", 0, 0, kDayScheme},
        {"frame_caption_cut", "Transducer installation", 0, 1, kDayScheme},
        {"frame_plain", "", 0, 1, kDayScheme},
        {"frame_plain_framed", "", 1, 1, kDayScheme},
        {"frame_night", "Depth", 0, 1, kNightScheme},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseScheme(c.scheme);
        const tPoint16 at = GoldenCanvas(kFrameSize.width, kFrameSize.height);
        // The cut caption: measured in a wide frame that then shrinks.
        const bool cut = std::string(c.name) == "frame_caption_cut";
        tFrame f(at, cut ? tSize16{400, kFrameSize.height} : kFrameSize, *stream);
        f.SetText(tString(c.caption), 0);
        if (cut) {
            f.SetRect(at, {i16(at.x + kFrameSize.width - 1), i16(at.y + kFrameSize.height - 1)});
            ASSERT_GE(f.textWidth + 8, kFrameSize.width);
        }
        f.framed = c.framed;
        f.active = c.active;
        f.Draw(1);
        EXPECT_TRUE(MatchesGolden(*canvas, c.name));

        // Nothing outside the rectangle.
        EXPECT_EQ(CountOtherThan(0, 0, canvas->Width() - 1, f.top - 1, Grey(kColorWindowBack)), 0);
        EXPECT_EQ(CountOtherThan(0, f.bottom + 1, canvas->Width() - 1, canvas->Height() - 1, Grey(kColorWindowBack)), 0);
        EXPECT_EQ(CountOtherThan(0, 0, f.left - 1, canvas->Height() - 1, Grey(kColorWindowBack)), 0);
        EXPECT_EQ(CountOtherThan(f.right + 1, 0, canvas->Width() - 1, canvas->Height() - 1, Grey(kColorWindowBack)), 0);
        if (f.textWidth > 0) {
            // The frame's top line runs at the caption's middle, cleared behind the caption.
            const i32 lineY = f.top + f.textHeight / 2;
            EXPECT_EQ(Pixel(f.left + 5, lineY), Grey(kColorWindowBack));
            EXPECT_EQ(Pixel(f.left + 30, f.bottom), Grey(kColorCutCornerOutline));
            EXPECT_EQ(CountOtherThan(f.left, f.top, f.right, lineY - 1 - f.textHeight / 2, Grey(kColorWindowBack)),
                      0);
        }
    }
}

} // namespace
