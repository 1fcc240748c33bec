// Drawing of the sliders, each on its golden canvas (4 pixels of window face around it):
// the bar, its fill from the start or from 0, the value text, the focus frame, the caption
// in its three placements and in edit mode; the vertical slider's banded scale, track and
// thumb at both ends and focused. Probes check the fill end, the focus frame, the caption
// colour, the bands and the thumb.
#include "tests/controls/control_fixture.h"
#include "controls/slider/slider.h"
#include "controls/slider/vertical_slider.h"

#include <string>
#include <vector>

namespace {

class SliderDraw : public ControlTest {
protected:
    std::vector<u8> Pixels() const {
        std::vector<u8> out;
        for (i32 y = 0; y < canvas->Height(); ++y)
            for (i32 x = 0; x < canvas->Width(); ++x) out.push_back(Pixel(x, y));
        return out;
    }

    // A slider of size w x h at the golden canvas's margin, drawn after `setUp`.
    template <typename SetUp>
    tSlider* DrawSlider(u16 w, u16 h, const tString& caption, u16 trackWidth, SetUp setUp) {
        const tPoint16 at = GoldenCanvas(w, h);
        EXPECT_TRUE(canvas);
        slider = caption.IsEmpty() ? new tSlider(at, {w, h}, *stream, 0, 0)
                                   : new tSlider(at, {w, h}, *stream, caption, trackWidth);
        setUp(*slider);
        slider->Draw(1);
        return slider;
    }

    // The 3-D colours a window leaves in its canvas before the controls draw (the track's
    // two tones and the thumb's sunken frame; slot 11 the focused thumb's face).
    void WindowFrameSlots() {
        stream->SetSchemeColor(6, kColorBarShadow);
        stream->SetSchemeColor(7, kColorText);
        stream->SetSchemeColor(8, kColorBarLight);
        stream->SetSchemeColor(9, kColorWindowBack);
        stream->SetSchemeColor(11, kColorText);
    }

    template <typename SetUp>
    tVSlider* DrawVSlider(u16 w, u16 h, SetUp setUp) {
        const tPoint16 at = GoldenCanvas(w, h);
        EXPECT_TRUE(canvas);
        WindowFrameSlots();
        vslider = new tVSlider(at, {w, h}, *stream);
        setUp(*vslider);
        vslider->Draw(1);
        return vslider;
    }

    void TearDown() override {
        delete slider;
        delete vslider;
        ControlTest::TearDown();
    }

    // The value text the window would set.
    static void ShowValue(tSlider& s) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "%d", s.GetValue());
        s.SetText(tString(buffer), 0);
    }

    tSlider* slider = nullptr;
    tVSlider* vslider = nullptr;
};

constexpr u16 kBarWidth = 120;
constexpr u16 kBarHeight = 20;

TEST_F(SliderDraw, FillEndsAtTheValue) {
    const struct {
        const char* golden;
        i16 minimum, maximum, value;
        bool filled;
    } cases[] = {
        {"slider_middle", 0, 10, 5, true},
        {"slider_minimum", 0, 10, 0, false},
        {"slider_maximum", 0, 10, 10, true},
        {"slider_quarter", 0, 100, 25, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        delete slider;
        DrawSlider(kBarWidth, kBarHeight, tString(), 0, [&](tSlider& s) {
            s.SetRange(c.minimum, c.maximum);
            s.SetValue(c.value);
            ShowValue(s);
        });
        EXPECT_TRUE(MatchesGolden(*canvas, c.golden));
        const u8 face = Grey(kColorWindowBack);
        const i32 row = slider->top + 2; // the fill's top row
        const i32 start = slider->trackLeft + 1;
        // The value text (with its halo) stands in the middle of the bar; probes keep off it.
        const i32 textMiddle = (slider->trackLeft + slider->right - 1) / 2;
        const auto offText = [&](i32 x) { return x < textMiddle - 8 || x > textMiddle + 8; };
        if (c.filled) {
            EXPECT_NE(Pixel(start, row), face);
            EXPECT_NE(Pixel(slider->fillX, row), face);
            if (offText(slider->fillX + 1)) {
                EXPECT_EQ(Pixel(slider->fillX + 1, row), face);
            }
        } else {
            EXPECT_EQ(CountOtherThan(start, row, textMiddle - 9, row, face), 0);
            EXPECT_EQ(CountOtherThan(textMiddle + 9, row, slider->right - 2, row, face), 0);
        }
        // Nothing outside the control.
        EXPECT_EQ(CountOtherThan(0, 0, canvas->Width() - 1, slider->top - 1, face), 0);
        EXPECT_EQ(CountOtherThan(0, slider->bottom + 1, canvas->Width() - 1, canvas->Height() - 1, face), 0);
        EXPECT_EQ(CountOtherThan(slider->right + 1, 0, canvas->Width() - 1, canvas->Height() - 1, face), 0);
    }
}

TEST_F(SliderDraw, NegativeRangeFillsFromTheValueToZero) {
    DrawSlider(kBarWidth, kBarHeight, tString(), 0, [](tSlider& s) {
        s.SetRange(-10, 30);
        s.SetValue(-8);
        ShowValue(s);
    });
    EXPECT_TRUE(MatchesGolden(*canvas, "slider_negative"));
    const u8 face = Grey(kColorWindowBack);
    const i32 row = slider->top + 2;
    ASSERT_LT(slider->fillX, slider->zeroX);
    EXPECT_EQ(Pixel(slider->fillX - 1, row), face);
    EXPECT_NE(Pixel(slider->fillX, row), face);
    EXPECT_NE(Pixel(slider->zeroX, row), face);
    EXPECT_EQ(Pixel(slider->zeroX + 1, row), face);
    EXPECT_EQ(CountOtherThan(slider->trackLeft + 1, row, slider->fillX - 1, row, face), 0);

    // Above 0 the fill runs from 0 to the value.
    delete slider;
    DrawSlider(kBarWidth, kBarHeight, tString(), 0, [](tSlider& s) {
        s.SetRange(-30, 10);
        s.SetValue(8);
    });
    ASSERT_LT(slider->zeroX, slider->fillX);
    EXPECT_EQ(Pixel(slider->zeroX - 1, row), face);
    EXPECT_NE(Pixel(slider->zeroX, row), face);
    EXPECT_NE(Pixel(slider->fillX, row), face);
    EXPECT_EQ(Pixel(slider->fillX + 1, row), face);

    // At 0 nothing is filled.
    delete slider;
    DrawSlider(kBarWidth, kBarHeight, tString(), 0, [](tSlider& s) {
        s.SetRange(-10, 10);
        s.SetValue(0);
    });
    EXPECT_EQ(CountOtherThan(slider->trackLeft + 1, row, slider->right - 2, row, face), 0);
}

TEST_F(SliderDraw, FocusFrameTwoPixelsOut) {
    DrawSlider(kBarWidth, kBarHeight, tString(), 0, [](tSlider& s) {
        s.SetFocus(1);
        ShowValue(s);
    });
    EXPECT_TRUE(MatchesGolden(*canvas, "slider_focused"));
    const u8 focus = Grey(kColorFocus);
    const u8 face = Grey(kColorWindowBack);
    const i32 l = slider->left, t = slider->top, r = slider->right, b = slider->bottom;
    for (const i32 d : {1, 2}) {
        EXPECT_EQ(Pixel(l - d, (t + b) / 2), focus);
        EXPECT_EQ(Pixel(r + d, (t + b) / 2), focus);
        EXPECT_EQ(Pixel((l + r) / 2, t - d), focus);
        EXPECT_EQ(Pixel((l + r) / 2, b + d), focus);
    }
    EXPECT_EQ(Pixel(l - 3, t - 3), face);

    // The slider's look does not depend on focusedLook.
    const std::vector<u8> drawn = Pixels();
    slider->Draw(0);
    EXPECT_EQ(Pixels(), drawn);
}

TEST_F(SliderDraw, CaptionPlacementsAndEditMode) {
    constexpr u16 kWidth = 200;
    const struct {
        const char* golden;
        u16 height;
        u8 rightAligned, atTop, editMode;
    } cases[] = {
        {"slider_caption", kBarHeight, 0, 0, 0},
        {"slider_caption_edit", kBarHeight, 0, 0, 1},
        {"slider_caption_right", kBarHeight, 1, 0, 0},
        {"slider_caption_top", 34, 0, 1, 0},
    };
    const i32 gap = ControlLayoutValues().captionGap;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        delete slider;
        DrawSlider(kWidth, c.height, tString("Gain"), kBarWidth, [&](tSlider& s) {
            s.captionRightAligned = c.rightAligned;
            s.captionAtTop = c.atTop;
            s.SetEditMode(c.editMode);
            ShowValue(s);
        });
        EXPECT_TRUE(MatchesGolden(*canvas, c.golden));
        // The caption, in its colour, stays left of the bar and its gap.
        const u32 ink = c.editMode ? kColorSliderCaptionEdit : kColorSliderCaption;
        const u32 other = c.editMode ? kColorSliderCaption : kColorSliderCaptionEdit;
        const i32 captionRight = slider->trackLeft - gap;
        EXPECT_GT(CountOtherThan(slider->left, slider->top, captionRight, slider->bottom, Grey(kColorWindowBack)), 0);
        i32 inkPixels = 0, otherPixels = 0;
        for (i32 y = slider->top; y <= slider->bottom; ++y)
            for (i32 x = slider->left; x <= captionRight; ++x) {
                inkPixels += Pixel(x, y) == Grey(ink);
                otherPixels += Pixel(x, y) == Grey(other);
            }
        EXPECT_GT(inkPixels, 0);
        EXPECT_EQ(otherPixels, 0);
        EXPECT_EQ(CountOtherThan(captionRight + 1, slider->top, slider->trackLeft - 2, slider->bottom,
                                 Grey(kColorWindowBack)),
                  0);
    }
}

TEST_F(SliderDraw, CaptionOfNoWidthIsNotDrawn) {
    // The bar takes the whole control: the caption's share is empty, not wrapped round.
    DrawSlider(kBarWidth, kBarHeight, tString("Gain"), kBarWidth, [](tSlider&) {});
    const std::vector<u8> withCaption = Pixels();
    delete slider;
    DrawSlider(kBarWidth, kBarHeight, tString("Gain"), kBarWidth, [](tSlider& s) { s.showCaption = 0; });
    EXPECT_EQ(Pixels(), withCaption);
}

TEST_F(SliderDraw, DisabledDrawsNothingAndInactiveLooksTheSame) {
    DrawSlider(kBarWidth, kBarHeight, tString("Gain"), 80, [](tSlider& s) {
        s.SetFocus(1);
        s.SetEnabled(0);
    });
    EXPECT_EQ(CountOtherThan(0, 0, canvas->Width() - 1, canvas->Height() - 1, Grey(kColorWindowBack)), 0);
    DrawVSlider(30, 100, [](tVSlider& v) { v.SetEnabled(0); });
    EXPECT_EQ(CountOtherThan(0, 0, canvas->Width() - 1, canvas->Height() - 1, Grey(kColorWindowBack)), 0);

    delete slider;
    DrawSlider(kBarWidth, kBarHeight, tString("Gain"), 80, [](tSlider&) {});
    const std::vector<u8> active = Pixels();
    delete slider;
    DrawSlider(kBarWidth, kBarHeight, tString("Gain"), 80, [](tSlider& s) { s.active = 0; });
    EXPECT_EQ(Pixels(), active);
}

TEST_F(SliderDraw, NightScheme) {
    UseScheme(kNightScheme);
    DrawSlider(200, kBarHeight, tString("Gain"), kBarWidth, [](tSlider& s) {
        s.SetFocus(1);
        s.SetEditMode(1);
        s.SetValue(7);
        ShowValue(s);
    });
    EXPECT_TRUE(MatchesGolden(*canvas, "slider_caption_focused_night"));
    EXPECT_EQ(Pixel(slider->left - 1, slider->top + 5), Grey(kColorFocus));
    EXPECT_NE(Pixel(slider->fillX, slider->top + 2), Grey(kColorWindowBack));
    EXPECT_EQ(Pixel(slider->fillX + 1, slider->top + 2), Grey(kColorWindowBack));
}

// ---- tVSlider ---------------------------------------------------------------------------

constexpr u16 kFaderWidth = 30;
constexpr u16 kFaderHeight = 100;

TEST_F(SliderDraw, VSliderScaleInThreeBands) {
    DrawVSlider(kFaderWidth, kFaderHeight, [](tVSlider&) {});
    EXPECT_TRUE(MatchesGolden(*canvas, "vslider_middle"));
    const tVSlider& v = *vslider;
    const u8 face = Grey(kColorWindowBack);
    const i32 x = v.left; // the scale's left end
    const i32 mirror = 2 * v.trackX - v.left + 5;
    // Rows pair up: two drawn, two left out, from top + 2 on.
    EXPECT_EQ(Pixel(x, v.top + 1), face);
    EXPECT_EQ(Pixel(x, v.top + 4), Grey(kColorSliderHighA));
    EXPECT_EQ(Pixel(x, v.top + 5), Grey(kColorSliderHighB));
    EXPECT_EQ(Pixel(x, v.top + 6), face);
    EXPECT_EQ(Pixel(x, v.top + 7), face);
    // The rows at and after each band mark.
    const auto bandRow = [&](i32 from) { return from + (4 - (from - v.top) % 4) % 4; };
    EXPECT_EQ(Pixel(x, bandRow(v.band1Y)), Grey(kColorSliderMidA));
    EXPECT_EQ(Pixel(x, bandRow(v.band1Y) + 1), Grey(kColorSliderMidB));
    EXPECT_EQ(Pixel(x, bandRow(v.band2Y)), Grey(kColorSliderLowA));
    EXPECT_EQ(Pixel(x, bandRow(v.band2Y) + 1), Grey(kColorSliderLowB));
    // The right half mirrors the left; nothing beyond it.
    EXPECT_EQ(Pixel(mirror, v.top + 4), Grey(kColorSliderHighA));
    EXPECT_EQ(Pixel(mirror + 1, v.top + 4), face);
    EXPECT_EQ(Pixel(v.trackX - 1, v.top + 4), Grey(kColorSliderHighA));
}

TEST_F(SliderDraw, VSliderThumbAtBothEndsAndFocused) {
    const struct {
        const char* golden;
        i16 value;
        u8 focused;
    } cases[] = {
        {"vslider_minimum", 0, 0},
        {"vslider_maximum", 10, 0},
        {"vslider_focused", 5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        delete vslider;
        DrawVSlider(kFaderWidth, kFaderHeight, [&](tVSlider& v) {
            v.SetValue(c.value);
            v.SetFocus(c.focused);
        });
        EXPECT_TRUE(MatchesGolden(*canvas, c.golden));
        const tVSlider& v = *vslider;
        const i32 x0 = v.thumbX, y0 = v.thumbY;
        const i32 x1 = x0 + tVSlider::kThumbWidth - 1, y1 = y0 + tVSlider::kThumbHeight - 1;
        // The sunken frame: slot 9 on the top row, slot 6 on the bottom row; the face, over
        // the track, in slot 5 or, focused, slot 11.
        EXPECT_EQ(Pixel(x0 + 12, y0), canvas->Slot(9));
        EXPECT_EQ(Pixel(x0 + 12, y1), canvas->Slot(6));
        EXPECT_EQ(Pixel(x1, y0 + 5), canvas->Slot(6));
        const u8 thumbFace = canvas->Slot(c.focused ? 11 : 5);
        for (const i32 x : {x0 + 2, v.trackX + 1, v.trackX + 4, x1 - 2})
            EXPECT_EQ(Pixel(x, y0 + 5), thumbFace) << x;
        // Beside the thumb the track shows again, and the thumb stays inside the control.
        EXPECT_EQ(Pixel(v.trackX + 1, y0 > v.top + 1 ? y0 - 1 : y1 + 1), canvas->Slot(8));
        EXPECT_GE(y0, v.top);
        EXPECT_LE(y1, v.bottom);
        EXPECT_EQ(CountOtherThan(0, v.bottom + 1, canvas->Width() - 1, canvas->Height() - 1, Grey(kColorWindowBack)), 0);
    }
}

TEST_F(SliderDraw, VSliderNight) {
    UseScheme(kNightScheme);
    DrawVSlider(kFaderWidth, kFaderHeight, [](tVSlider& v) {
        v.SetFocus(1);
        v.SetValue(8);
    });
    EXPECT_TRUE(MatchesGolden(*canvas, "vslider_focused_night"));
    EXPECT_EQ(Pixel(vslider->left, vslider->top + 4), Grey(kColorSliderHighA));
}

} // namespace
