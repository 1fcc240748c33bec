// The progress bar: minimum and maximum, threshold colours, fill length and side in each
// direction, segments, the pointer, caption and value text around the bar, bars too small
// for their segments, and goldens.
#include "tests/controls/control_fixture.h"
#include "controls/progress/progress.h"
#include "graphics/text/text_extent.h"
#include "graphics/text/text_flags.h"

#include <climits>
#include <string>

namespace {

class ProgressTest : public ControlTest {
protected:
    // The frame slots a window leaves for the box styles: light, shade, white, ink.
    void WindowFrameSlots() {
        stream->SetSchemeColor(6, kColorLight);
        stream->SetSchemeColor(7, kColorShade);
        stream->SetSchemeColor(8, kColorBarLight);
        stream->SetSchemeColor(9, kColorInk);
    }

    tPoint16 Canvas(u16 w, u16 h) {
        const tPoint16 at = GoldenCanvas(w, h);
        WindowFrameSlots();
        return at;
    }

    // Pixels of barRect in the grey `g`.
    i32 CountInBar(const tProgress& p, u8 g) const {
        const tRect16& r = p.barRect;
        const i32 all = (r.right - r.left + 1) * (r.bottom - r.top + 1);
        return all - CountOtherThan(r.left, r.top, r.right, r.bottom, g);
    }
};

TEST_F(ProgressTest, StartsAsAnEmptySolidBarLeftToRight) {
    MakeCanvas(10, 10);
    tProgress p({0, 0}, {100, 20}, *stream);
    EXPECT_EQ(p.GetTypeId(), u32(kControlProgress));
    EXPECT_EQ(p.percent, 0);
    EXPECT_EQ(p.value, 0);
    EXPECT_EQ(p.minimum, 0);
    EXPECT_EQ(p.maximum, 100);
    EXPECT_EQ(p.barStyle, kProgressSolid);
    EXPECT_EQ(p.direction, kProgressLeftToRight);
    EXPECT_EQ(p.valueTextPlacement, kProgressInside);
    EXPECT_EQ(p.showValueText, 1);
    EXPECT_EQ(p.showCaption, 0);
    EXPECT_TRUE(p.units == tString("%"));
    EXPECT_EQ(p.segments, 20);
    EXPECT_EQ(p.barColour, i32(kColorProgressBar));
    EXPECT_EQ(p.backColour, i32(kColorPaper));
    EXPECT_EQ(p.valueFont, 7);
}

TEST_F(ProgressTest, MinimumStaysBelowTheMaximumAndTheMaximumAbove) {
    MakeCanvas(10, 10);
    tProgress p({0, 0}, {100, 20}, *stream);
    p.SetMinimum(100);
    EXPECT_EQ(p.minimum, 99);
    p.SetMinimum(-5);
    EXPECT_EQ(p.minimum, -5);
    p.SetMinimum(0);
    p.SetMaximum(0);
    EXPECT_EQ(p.maximum, 1);
    p.SetMaximum(-7);
    EXPECT_EQ(p.maximum, 1);
    p.SetMaximum(500);
    EXPECT_EQ(p.maximum, 500);
    // At the ends of the range nothing wraps.
    p.maximum = INT_MIN;
    p.SetMinimum(0);
    EXPECT_EQ(p.minimum, INT_MIN);
    p.minimum = INT_MAX;
    p.SetMaximum(0);
    EXPECT_EQ(p.maximum, INT_MAX);
}

// Band 3 of either set wins over band 2; band 1 is not read.
TEST_F(ProgressTest, TheValueChoosesTheBandColour) {
    MakeCanvas(10, 10);
    tProgress p({0, 0}, {100, 20}, *stream);
    p.bandsA[0] = {1, 0, 100};  // band 1: never read
    p.bandsA[1] = {1, 50, 79};  // band 2 of A
    p.bandsB[1] = {1, 70, 89};  // band 2 of B
    p.bandsA[2] = {1, 90, 100}; // band 3 of A
    p.bandsB[2] = {1, 75, 80};  // band 3 of B, inside both bands 2
    const struct {
        i32 value, color;
    } cases[] = {
        {10, kColorProgressBar}, {49, kColorProgressBar},  {50, kColorToolTipFace},
        {74, kColorToolTipFace}, {75, kColorAlarm},        {80, kColorAlarm},
        {81, kColorToolTipFace}, {89, kColorToolTipFace},  {90, kColorAlarm},
        {100, kColorAlarm},      {101, kColorProgressBar},
    };
    for (const auto& c : cases) {
        p.value = c.value;
        EXPECT_EQ(p.BandColor(), c.color) << c.value;
    }
    p.bandsA[2].on = 0;
    p.value = 95;
    EXPECT_EQ(p.BandColor(), i32(kColorProgressBar));
    p.barColour = kColorInk;
    EXPECT_EQ(p.BandColor(), i32(kColorInk));
}

// A 64 x 64 bar: background box 2 pixels, so the inner bar is 60 pixels each way.
TEST_F(ProgressTest, FillCoversItsShareFromTheStartSide) {
    const struct {
        i16 percent;
        i32 fill;
    } fills[] = {{-1, 0}, {0, 0}, {50, 30}, {100, 60}, {150, 60}};
    for (i32 direction = 0; direction <= 3; ++direction) {
        for (const auto& f : fills) {
            SCOPED_TRACE(::testing::Message()
                         << "direction " << direction << ", percent " << f.percent);
            const tPoint16 at = Canvas(64, 64);
            tProgress p(at, {64, 64}, *stream);
            p.showValueText = 0;
            p.direction = direction;
            p.percent = f.percent;
            EXPECT_EQ(p.FillLength(60), f.fill);
            p.Draw(0);
            ASSERT_EQ(p.barRect, (tRect16{6, 6, 65, 65}));
            const u8 bar = Grey(kColorProgressBar), back = Grey(kColorPaper);
            EXPECT_EQ(CountInBar(p, bar), f.fill * 60);
            EXPECT_EQ(CountInBar(p, back), (60 - f.fill) * 60);
            if (f.fill == 0) continue;
            // The last filled pixel and the first empty one along the bar's middle line.
            const i32 end = f.fill - 1;
            switch (direction) {
            case kProgressLeftToRight:
                EXPECT_EQ(Pixel(6 + end, 35), bar);
                if (f.fill < 60) {
                    EXPECT_EQ(Pixel(6 + f.fill, 35), back);
                }
                break;
            case kProgressRightToLeft:
                EXPECT_EQ(Pixel(65 - end, 35), bar);
                if (f.fill < 60) {
                    EXPECT_EQ(Pixel(65 - f.fill, 35), back);
                }
                break;
            case kProgressBottomToTop:
                EXPECT_EQ(Pixel(35, 65 - end), bar);
                if (f.fill < 60) {
                    EXPECT_EQ(Pixel(35, 65 - f.fill), back);
                }
                break;
            case kProgressTopToBottom:
                EXPECT_EQ(Pixel(35, 6 + end), bar);
                if (f.fill < 60) {
                    EXPECT_EQ(Pixel(35, 6 + f.fill), back);
                }
                break;
            }
        }
    }
}

// Segments of (span - 3 segments + 3) / segments pixels, 3 apart from 3 in, inset 3
// across; as many lit as whole segment pitches fit the fill.
TEST_F(ProgressTest, SegmentsLightWholePitchesOfTheFill) {
    const tPoint16 at = Canvas(204, 24); // inner bar 200 x 20: segments 7 long, pitch 10
    tProgress p(at, {204, 24}, *stream);
    p.SetBarStyle(kProgressSegments);
    p.showValueText = 0;
    const struct {
        i16 percent;
        i32 lit;
    } cases[] = {{-1, 0}, {0, 0}, {4, 0}, {5, 1}, {50, 10}, {99, 19}, {100, 20}, {150, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "percent " << c.percent);
        Canvas(204, 24);
        p.percent = c.percent;
        p.Draw(0);
        EXPECT_EQ(CountInBar(p, Grey(kColorProgressBar)), c.lit * 7 * (20 - 6));
        if (c.lit > 0) {
            const i32 x = p.barRect.left + 3 + (c.lit - 1) * 10; // the last lit segment
            EXPECT_EQ(Pixel(x, p.barRect.top + 3), Grey(kColorProgressBar));
            EXPECT_EQ(Pixel(x + 6, p.barRect.bottom - 3), Grey(kColorProgressBar));
            EXPECT_EQ(Pixel(x, p.barRect.top + 2), Grey(kColorPaper));
            // The gap after it (the twentieth ends at the bar's end: 3 + 20 x 10 - 3 = 200).
            if (c.lit < 20) {
                EXPECT_EQ(Pixel(x + 7, p.barRect.top + 3), Grey(kColorPaper));
            }
        }
    }
}

// No segments, or segments under one pixel long, leave the background alone.
TEST_F(ProgressTest, SegmentsTooShortDrawTheBackgroundOnly) {
    const struct {
        const char* name;
        u16 w;
        i16 segments;
    } cases[] = {
        {"no segments", 204, 0},
        {"negative count", 204, -4},
        {"30 pixels for 20", 34, 20},       // (30 - 57) / 20 = -1
        {"24 pixels for 7", 28, 7},         // (24 - 18) / 7 = 0
        {"narrow bar, one segment", 1, 1},  // span -3: length -3, pitch 0
        {"narrow bar, two segments", 1, 2}, // (-3 - 3) / 2 = -3
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const tPoint16 at = Canvas(c.w, 24);
        tProgress p(at, {c.w, 24}, *stream);
        p.SetBarStyle(kProgressSegments);
        p.showValueText = 0;
        p.segments = c.segments;
        p.percent = 100;
        p.Draw(0);
        EXPECT_EQ(CountInBar(p, Grey(kColorProgressBar)), 0);
        EXPECT_TRUE(NothingOutside(p));
    }
}

// The pointer: 10 pixels long, its centre at start + 5 + (span - 10) x percent / 100,
// ten ticks span / 11 apart along both long edges.
TEST_F(ProgressTest, PointerStandsAtItsShareOfTheScale) {
    const struct {
        i32 direction;
        i16 percent;
        i32 from; // the pointer's first pixel along the bar, from the start side
    } cases[] = {
        {0, 0, 0}, {0, 50, 95}, {0, 100, 190}, {0, 150, 190}, {3, 0, 0}, {3, 50, 95}, {3, 100, 190},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "direction " << c.direction << ", percent " << c.percent);
        const tPoint16 at = Canvas(204, 30); // inner bar 200 x 26
        tProgress p(at, {204, 30}, *stream);
        p.SetBarStyle(kProgressPointer);
        p.showValueText = 0;
        p.direction = c.direction;
        p.percent = c.percent;
        p.value = 95;
        p.bandsA[2] = {1, 90, 100};
        p.Draw(0);
        const tRect16 r = p.barRect;
        ASSERT_EQ(r.right - r.left + 1, 200);
        const i32 first = c.direction == 0 ? r.left + c.from : r.right - c.from - 9;
        const i32 mid = (r.top + r.bottom) / 2;
        // Box style 4 across the bar, filled with the band colour between its 2-pixel edges.
        EXPECT_EQ(Pixel(first + 4, mid), Grey(kColorAlarm));
        EXPECT_EQ(Pixel(first, mid), Grey(kColorInk));       // outer left edge
        EXPECT_EQ(Pixel(first + 9, mid), Grey(kColorLight)); // outer right edge
        // The bar just before the pointer, seen from the start side.
        if (c.percent > 0) {
            EXPECT_EQ(Pixel(c.direction == 0 ? first - 1 : first + 10, mid), Grey(kColorPaper));
        }
        // Ticks: 18 apart from the start side, 6 long, 1 in from each long edge.
        const i32 tick = c.direction == 0 ? r.left + 18 : r.right - 18;
        if (tick < first || tick > first + 9) {
            EXPECT_EQ(Pixel(tick, r.top + 1), Grey(kColorProgressBar));
            EXPECT_EQ(Pixel(tick, r.top + 6), Grey(kColorProgressBar));
            EXPECT_EQ(Pixel(tick, r.top + 7), Grey(kColorPaper));
            EXPECT_EQ(Pixel(tick, r.bottom - 1), Grey(kColorProgressBar));
            EXPECT_EQ(Pixel(tick, r.top), Grey(kColorPaper));
        }
    }
}

// The caption and the value text take rows from the bar area; a frame takes 5 pixels.
TEST_F(ProgressTest, CaptionValueTextAndFrameShrinkTheBar) {
    MakeCanvas(300, 200);
    const i32 l = 10, t = 10, w = 200, h = 120, r = l + w - 1, b = t + h - 1;
    tProgress probe({l, t}, {u16(w), u16(h)}, *stream);
    probe.SetText(tString("Battery"), 0);
    const i32 caption = probe.textHeight + 2;
    tTextSize size;
    const tString valueText("42%");
    const i32 font = 7;
    tInterfaceGraphics().GetTextSize(&font, &valueText, &size);
    const i32 value = size.height + 2;
    const struct {
        const char* name;
        u8 showCaption;
        i32 captionPlacement;
        i32 valuePlacement;
        u8 framed;
        tRect16 bar;
    } cases[] = {
        {"bare", 0, 0, 2, 0, {l + 2, t + 2, r - 2, b - 2}},
        {"caption above", 1, 0, 2, 0, {l + 2, i16(t + caption + 2), r - 2, b - 2}},
        {"caption below", 1, 1, 2, 0, {l + 2, t + 2, r - 2, i16(b - caption - 2)}},
        {"value above", 0, 0, 0, 0, {l + 2, i16(t + value + 2), r - 2, b - 2}},
        {"value below", 0, 0, 1, 0, {l + 2, t + 2, r - 2, i16(b - value - 2)}},
        {"both above, framed", 1, 0, 0, 1, {l + 7, i16(t + caption + value + 7), r - 7, b - 7}},
        {"caption above, value below",
         1,
         0,
         1,
         0,
         {l + 2, i16(t + caption + 2), r - 2, i16(b - value - 2)}},
        {"no value text placement 5", 0, 0, 5, 0, {l + 2, t + 2, r - 2, b - 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeCanvas(300, 200);
        tProgress p({l, t}, {u16(w), u16(h)}, *stream);
        p.SetText(tString("Battery"), 0);
        p.showCaption = c.showCaption;
        p.captionPlacement = c.captionPlacement;
        p.valueTextPlacement = c.valuePlacement;
        p.framed = c.framed;
        p.value = 42;
        p.percent = 42;
        p.Draw(0);
        EXPECT_EQ(p.barRect, c.bar);
    }
}

// A bar squeezed by its caption below 1 pixel: the background box stands 4 pixels high
// at the top, the inner bar collapses onto one row, and nothing leaves the control.
TEST_F(ProgressTest, SqueezedBarsCollapseAndStayInside) {
    for (u16 h : {u16(0), u16(1), u16(4), u16(10), u16(30)}) {
        SCOPED_TRACE(::testing::Message() << "height " << h);
        const tPoint16 at = Canvas(100, h);
        tProgress p(at, {100, h}, *stream);
        p.SetText(tString("Caption"), 0);
        p.showCaption = 1;
        p.percent = 100;
        p.Draw(0);
        EXPECT_LE(p.barRect.top, p.barRect.bottom);
        EXPECT_LE(p.barRect.left, p.barRect.right);
    }
}

TEST_F(ProgressTest, SetTextWidensTheControlToTheCaption) {
    MakeCanvas(10, 10);
    tProgress p({10, 20}, {20, 30}, *stream);
    p.SetText(tString("A long caption"), 0);
    ASSERT_GT(p.textWidth, 20);
    EXPECT_EQ(p.width, p.textWidth);
    EXPECT_EQ(p.right, 10 + p.textWidth - 1);
    EXPECT_EQ(p.height, 30);
    EXPECT_EQ(p.bottom, 49);
    // A wide control keeps its width; an empty caption changes nothing.
    tProgress wide({0, 0}, {300, 30}, *stream);
    wide.SetText(tString("Short"), 0);
    EXPECT_EQ(wide.width, 300);
    tProgress narrow({0, 0}, {5, 30}, *stream);
    narrow.SetText(tString(), 0);
    EXPECT_EQ(narrow.width, 5);
}

TEST_F(ProgressTest, DrawAtMovesTheBarAndClipsToIt) {
    Canvas(200, 60);
    tProgress p({0, 0}, {100, 20}, *stream);
    p.percent = 100;
    p.showValueText = 0;
    p.DrawAt(0, {50, 30});
    EXPECT_EQ(p.left, 50);
    EXPECT_EQ(p.top, 30);
    EXPECT_EQ(p.right, 149);
    EXPECT_EQ(p.bottom, 49);
    tRect clip;
    stream->GetClipRect(&clip);
    EXPECT_EQ(clip, (tRect{50, 30, 149, 49}));
    EXPECT_EQ(Pixel(100, 40), Grey(kColorProgressBar));
    EXPECT_TRUE(NothingOutside(p));
}

// A value text wider than the bar, even in the smallest font, is cut at the bar's edges.
TEST_F(ProgressTest, ValueTextInsideStaysInsideTheBar) {
    for (i32 style : {kProgressSolid, kProgressSegments, kProgressPointer}) {
        SCOPED_TRACE(::testing::Message() << "style " << style);
        const tPoint16 at = Canvas(20, 100);
        tProgress p(at, {20, 100}, *stream);
        p.SetBarStyle(style);
        p.direction = kProgressBottomToTop;
        p.value = -123456;
        p.percent = 50;
        p.Draw(0);
        EXPECT_TRUE(NothingOutside(p));
        // The background box's columns are untouched.
        for (i32 y = at.y + 2; y < at.y + 98; ++y) {
            EXPECT_EQ(Pixel(at.x, y), Grey(kColorBarLight)) << y;
            EXPECT_EQ(Pixel(at.x + 19, y), Grey(kColorInk)) << y;
        }
    }
}

TEST_F(ProgressTest, DisabledBarsDrawNothing) {
    const tPoint16 at = Canvas(100, 20);
    tProgress p(at, {100, 20}, *stream);
    p.percent = 50;
    p.SetEnabled(0);
    p.Draw(0);
    EXPECT_EQ(
        CountOtherThan(0, 0, canvas->Width() - 1, canvas->Height() - 1, Grey(kColorWindowBack)), 0);
}

// ---- Goldens ------------------------------------------------------------------------

TEST_F(ProgressTest, GoldenSolidInEachDirection) {
    const char* names[] = {"left_to_right", "bottom_to_top", "top_to_bottom", "right_to_left"};
    for (i32 direction = 0; direction <= 3; ++direction) {
        SCOPED_TRACE(names[direction]);
        const bool vertical = direction == 1 || direction == 2;
        const u16 w = vertical ? 44 : 120, h = vertical ? 120 : 30;
        const tPoint16 at = Canvas(w, h);
        tProgress p(at, {w, h}, *stream);
        p.direction = direction;
        p.percent = 60;
        p.value = 60;
        p.Draw(0);
        // The fill ends 60% along the 116-pixel inner bar: 69 pixels from the start side.
        const tRect16 r = p.barRect;
        const i32 across = vertical ? r.left + 1 : r.top + 1; // clear of the value text
        const i32 end = direction == 0   ? r.left + 68
                        : direction == 3 ? r.right - 68
                        : direction == 1 ? r.bottom - 68
                                         : r.top + 68;
        const i32 next = direction == 0 || direction == 2 ? end + 1 : end - 1;
        EXPECT_EQ(vertical ? Pixel(across, end) : Pixel(end, across), Grey(kColorProgressBar));
        EXPECT_EQ(vertical ? Pixel(across, next) : Pixel(next, across), Grey(kColorPaper));
        EXPECT_TRUE(MatchesGolden(*canvas, std::string("progress_solid_") + names[direction]));
    }
}

TEST_F(ProgressTest, GoldenSegmentsAndPointers) {
    const struct {
        const char* name;
        i32 style, direction;
        u16 w, h;
    } cases[] = {
        {"segments_left_to_right", kProgressSegments, 0, 124, 24},
        {"segments_bottom_to_top", kProgressSegments, 1, 24, 124},
        {"pointer_left_to_right", kProgressPointer, 0, 124, 30},
        {"pointer_bottom_to_top", kProgressPointer, 1, 30, 124},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const tPoint16 at = Canvas(c.w, c.h);
        tProgress p(at, {c.w, c.h}, *stream);
        p.SetBarStyle(c.style);
        p.direction = c.direction;
        p.segments = 10;
        p.showValueText = 0;
        p.percent = 70;
        p.Draw(0);
        const tRect16 r = p.barRect;
        // Segments: 120 - 27 = 93 / 10 = 9 long, 12 apart: 70% of 120 = 84 lights 7.
        if (c.style == kProgressSegments) {
            const i32 last = 3 + 6 * 12; // the seventh segment's first pixel from the start side
            const i32 px = c.direction == 0 ? r.left + last : (r.left + r.right) / 2;
            const i32 py = c.direction == 0 ? (r.top + r.bottom) / 2 : r.bottom - last;
            EXPECT_EQ(Pixel(px, py), Grey(kColorProgressBar));
            const i32 qx = c.direction == 0 ? px + 12 : px;
            const i32 qy = c.direction == 0 ? py : py - 12;
            EXPECT_EQ(Pixel(qx, qy), Grey(kColorPaper));
        }
        EXPECT_TRUE(MatchesGolden(*canvas, std::string("progress_") + c.name));
    }
}

TEST_F(ProgressTest, GoldenCaptionsValueTextsAndThresholds) {
    const struct {
        const char* name;
        u16 scheme;
        u8 active, framed, showCaption;
        i32 captionPlacement, valuePlacement, style;
        i32 value;
    } cases[] = {
        {"value_inside", kDayScheme, 1, 0, 0, 0, 2, kProgressSolid, 45},
        {"framed_caption_value_below_band3", kDayScheme, 1, 1, 1, 0, 1, kProgressSolid, 95},
        {"caption_below_band2", kDayScheme, 1, 0, 1, 1, 0, kProgressSolid, 75},
        {"inactive_caption", kDayScheme, 0, 0, 1, 0, 2, kProgressSolid, 45},
        {"pointer_value_inside", kDayScheme, 1, 0, 0, 0, 2, kProgressPointer, 45},
        {"night", kNightScheme, 1, 1, 1, 0, 2, kProgressSegments, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseScheme(c.scheme);
        const u16 w = 160, h = 80;
        const tPoint16 at = Canvas(w, h);
        stream->SetSchemeColor(kSlotShadowText, kColorShade);
        stream->SetSchemeColor(kSlotShadow, kColorBarLight);
        tProgress p(at, {w, h}, *stream);
        p.SetText(tString("Battery"), 0);
        p.active = c.active;
        p.framed = c.framed;
        p.showCaption = c.showCaption;
        p.captionPlacement = c.captionPlacement;
        p.valueTextPlacement = c.valuePlacement;
        p.SetBarStyle(c.style);
        p.bandsA[1] = {1, 70, 89};
        p.bandsB[2] = {1, 90, 100};
        p.value = c.value;
        p.percent = i16(c.value);
        p.Draw(0);
        EXPECT_TRUE(NothingOutside(p));
        if (c.style == kProgressSolid) {
            const i32 expected = c.value >= 90   ? kColorAlarm
                                 : c.value >= 70 ? kColorToolTipFace
                                                 : kColorProgressBar;
            // The fill's first column, one row in (clear of the value text).
            EXPECT_EQ(Pixel(p.barRect.left, p.barRect.top), Grey(expected));
        }
        EXPECT_TRUE(MatchesGolden(*canvas, std::string("progress_") + c.name));
    }
}

} // namespace
