// Positions and layout of the sliders: where the fill ends and 0 stands along the bar,
// the two constructors and their bars, rectangles changing, empty and reversed ranges,
// and the vertical slider's track, bands and thumb.
#include "tests/controls/control_fixture.h"
#include "controls/base/control_cast.h"
#include "controls/slider/slider.h"
#include "controls/slider/vertical_slider.h"

namespace {

// Checks the pixel positions the sliders derive from their rectangle, range and value, reading the
// public fields without drawing anything. Rectangles are inclusive, so right is left + width - 1.
// For tSlider the fill and the zero mark are offsets along the run that Span measures; for
// tVSlider the thumb is placed upwards from the track's bottom. Changes to range, value or
// rectangle have to refresh these fields at once, since the tests read them straight after the
// call. The last test checks that destroying the sliders returns their heap.
class SliderLayout : public ControlTest {};

// The bar's inner run: from trackLeft + 1 to right - 2.
i32 Span(const tSlider& s) { return (s.right - 2) - (s.trackLeft + 1); }

// At left 10 and width 120 the right edge is 129, and this constructor starts the bar one pixel
// in, at 11. The run from 12 to 127 gives a span of 115, so 5 of 10 puts the fill end at 12 + 57 =
// 69.
TEST_F(SliderLayout, NewSliderStandsAtFiveOfTen) {
    tSlider slider({10, 20}, {120, 20}, *stream, 0, 7);
    EXPECT_EQ(slider.GetTypeId(), 11u);
    EXPECT_EQ(AsEnterable(&slider), &slider);
    EXPECT_EQ(slider.minimum, 0);
    EXPECT_EQ(slider.maximum, 10);
    EXPECT_EQ(slider.GetValue(), 5);
    EXPECT_EQ(slider.step, 1);
    EXPECT_EQ(slider.handBackAtEnds, 1);
    EXPECT_EQ(slider.keepFlag, 7);
    EXPECT_EQ(slider.trackWidth, 120);
    EXPECT_EQ(slider.trackLeft, 11);
    EXPECT_EQ(Span(slider), 115);
    EXPECT_EQ(slider.fillX, 11 + 1 + 115 * 5 / 10);
    EXPECT_EQ(slider.zeroX, 12);
}

// An offset is span * (value - minimum) / (maximum - minimum), rounded down; the zero mark uses 0
// as the value. For -10..10 at -4 that gives 690 / 20 = 34 and 1150 / 20 = 57. The zero mark is
// not clamped to the bar, as -100..-50 puts it at 230. An empty range would divide by 0, so both
// offsets are expected to be 0.
TEST_F(SliderLayout, FillAndZeroPositions) {
    const struct {
        const char* name;
        i16 minimum, maximum, value;
        i32 fillOffset, zeroOffset; // from trackLeft + 1, span 115
    } cases[] = {
        {"0..10 at 0", 0, 10, 0, 0, 0},
        {"0..10 at 10", 0, 10, 10, 115, 0},
        {"-10..10 at -4: the fill runs from -4 to 0", -10, 10, -4, 115 * 6 / 20, 115 * 10 / 20},
        {"-10..10 at 10", -10, 10, 10, 115, 57},
        {"-100..-50 at -60: 0 lies right of the bar", -100, -50, -60, 115 * 40 / 50, 230},
        {"the widest range in the middle", -32768, 32767, 0, i32(i64(32768) * 115 / 65535),
         i32(i64(32768) * 115 / 65535)},
        {"an empty range stands at the minimum", 5, 5, 5, 0, 0},
        {"an empty range at 0", 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tSlider slider({10, 20}, {120, 20}, *stream, 0, 0);
        slider.SetRange(c.minimum, c.maximum);
        slider.SetValue(c.value);
        // The offsets in the table are worked out for a span of 115 and say nothing at another
        // width.
        ASSERT_EQ(Span(slider), 115);
        EXPECT_EQ(slider.fillX, slider.trackLeft + 1 + c.fillOffset);
        EXPECT_EQ(slider.zeroX, slider.trackLeft + 1 + c.zeroOffset);
    }
}

TEST_F(SliderLayout, RangesStoreTheSmallerBoundFirstAndKeepTheValueInside) {
    tSlider slider({0, 0}, {100, 20}, *stream, 0, 0);
    slider.SetRange(20, -20);
    EXPECT_EQ(slider.minimum, -20);
    EXPECT_EQ(slider.maximum, 20);
    EXPECT_EQ(slider.GetValue(), 5);
    // Narrowing the range pulls the value to the nearest bound, here from 5 up to 7.
    slider.SetRange(7, 9);
    EXPECT_EQ(slider.GetValue(), 7);
    slider.SetValue(100);
    EXPECT_EQ(slider.GetValue(), 9);
    slider.SetValue(-100);
    EXPECT_EQ(slider.GetValue(), 7);
    slider.SetRange(5, 5);
    EXPECT_EQ(slider.GetValue(), 5);
    EXPECT_EQ(slider.fillX, slider.trackLeft + 1);

    tVSlider v({0, 0}, {30, 100}, *stream);
    v.SetRange(3, -3);
    EXPECT_EQ(v.minimum, -3);
    EXPECT_EQ(v.maximum, 3);
    EXPECT_EQ(v.GetValue(), 3);
    v.SetRange(4, 4);
    EXPECT_EQ(v.GetValue(), 4);
    // The thumb has 11 rows, so a top row 10 above trackBottom puts its last row on trackBottom.
    EXPECT_EQ(v.thumbY, v.trackBottom - 10); // at the minimum
}

// The bar ends at the control's right edge: 90 to 209 are its 120 pixels, and the caption gets
// what is left of it. An empty caption drops the requested 40 and falls back to the plain layout,
// with the bar starting one pixel in.
TEST_F(SliderLayout, CaptionConstructorGivesTheBarTheRightPart) {
    tSlider slider({10, 20}, {200, 20}, *stream, tString("Gain"), 120);
    EXPECT_EQ(slider.showCaption, 1);
    EXPECT_EQ(slider.keepFlag, 0);
    EXPECT_EQ(slider.caption, tString("Gain"));
    EXPECT_EQ(slider.trackWidth, 120);
    EXPECT_EQ(slider.trackLeft, 10 + 200 - 120);

    // A bar wider than the control is cut to it.
    tSlider wide({10, 20}, {100, 20}, *stream, tString("Gain"), 500);
    EXPECT_EQ(wide.trackWidth, 100);
    EXPECT_EQ(wide.trackLeft, 10);
    // Without a caption to show the bar fills the control.
    tSlider bare({10, 20}, {100, 20}, *stream, tString(), 40);
    EXPECT_EQ(bare.trackWidth, 100);
    EXPECT_EQ(bare.trackLeft, 11);
}

TEST_F(SliderLayout, RectangleChangesLayTheBarOutAgain) {
    tSlider bare({10, 20}, {120, 20}, *stream, 0, 0);
    // From 50 to 249 inclusive is 200 pixels. The fill end is 52 + 195 * 5 / 10 = 149, and the
    // shift by -40 takes it to 109.
    bare.SetRect({50, 60}, {249, 79});
    EXPECT_EQ(bare.trackWidth, 200);
    EXPECT_EQ(bare.trackLeft, 51);
    EXPECT_EQ(bare.fillX, 52 + ((247 - 52) * 5) / 10);
    bare.OffsetX(-40);
    EXPECT_EQ(bare.trackLeft, 11);
    EXPECT_EQ(bare.fillX, 12 + ((207 - 12) * 5) / 10);

    tSlider captioned({10, 20}, {200, 20}, *stream, tString("Gain"), 120);
    // A captioned bar keeps its 120 pixels when the control grows; the extra width goes to the
    // caption, and the bar moves to stay at the right edge.
    captioned.SetRect({0, 0}, {299, 19});
    EXPECT_EQ(captioned.trackWidth, 120);
    EXPECT_EQ(captioned.trackLeft, 300 - 120);
    EXPECT_EQ(captioned.fillX, captioned.trackLeft + 1 + Span(captioned) * 5 / 10);
}

// At widths 1, 3 and 5 the span is -4, -2 and 0. Scaling by a negative span would put the fill end
// left of the bar's start, so it has to stay at trackLeft + 1. Right returns 1 because the value
// is already at the maximum.
TEST_F(SliderLayout, TinySlidersKeepTheFillAtTheStart) {
    for (u16 w : {u16(1), u16(3), u16(5)}) {
        SCOPED_TRACE(w);
        tSlider slider({0, 0}, {w, 20}, *stream, 0, 0);
        slider.SetValue(10);
        EXPECT_EQ(slider.fillX, slider.trackLeft + 1);
        EXPECT_EQ(slider.OnRightKey(1), 1);
    }
}

// trackHeight is the height less 4, and trackTop is trackBottom - trackHeight. Bottom rows 120 and
// 119 both give a trackBottom of 118, so trackTop differs between the first two cases. The bands
// split trackHeight in thirds counted from the control's top, not from trackTop: 97 gives 32 and
// 64.
TEST_F(SliderLayout, VSliderTrackBandsAndThumb) {
    const struct {
        u16 width, height;
        i16 trackBottom, trackHeight, trackTop, trackX, thumbX, band1Y, band2Y;
    } cases[] = {
        // At (10, 20): bottom = 20 + height - 1.
        {30, 101, 118, 97, 21, 22, 13, 20 + 97 / 3, 20 + 2 * 97 / 3},
        {30, 100, 118, 96, 22, 22, 13, 20 + 32, 20 + 64},
        {40, 61, 78, 57, 21, 27, 18, 20 + 19, 20 + 38},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        tVSlider v({10, 20}, {c.width, c.height}, *stream);
        EXPECT_EQ(v.GetTypeId(), 14u);
        EXPECT_EQ(v.trackBottom, c.trackBottom);
        EXPECT_EQ(v.trackHeight, c.trackHeight);
        EXPECT_EQ(v.trackTop, c.trackTop);
        EXPECT_EQ(v.trackX, c.trackX);
        EXPECT_EQ(v.thumbX, c.thumbX);
        EXPECT_EQ(v.band1Y, c.band1Y);
        EXPECT_EQ(v.band2Y, c.band2Y);
        // The thumb (11 rows) runs from the track's top down to its bottom row.
        EXPECT_EQ(v.thumbY, c.trackBottom - 5 * (c.trackHeight - 10) / 10 - 10);
        // At the maximum the thumb has travelled trackHeight - 10 rows, which brings its top row
        // exactly to trackTop. In the first case the travel is 87, and the initial value 5 stands
        // at 118 - 43 - 10 = 65.
        v.SetValue(10);
        EXPECT_EQ(v.thumbY, c.trackTop);
        v.SetValue(11);
        EXPECT_EQ(v.GetValue(), 10);
        v.SetValue(0);
        EXPECT_EQ(v.thumbY + tVSlider::kThumbHeight - 1, c.trackBottom);
        for (i16 value = 0; value <= 10; ++value) {
            v.SetValue(value);
            EXPECT_GE(v.thumbY, v.top);
            EXPECT_LE(v.thumbY + tVSlider::kThumbHeight - 1, v.bottom);
        }
    }
    // The thumb moves with the control.
    tVSlider v({10, 20}, {30, 100}, *stream);
    const i16 y = v.thumbY;
    v.OffsetY(30);
    EXPECT_EQ(v.thumbY, y + 30);
    EXPECT_EQ(v.band1Y, 50 + 32);
}

TEST_F(SliderLayout, SlidersGiveTheirHeapBack) {
    // Taken before the first slider exists, so what the fixture already holds does not count.
    const u32 baseline = HeapBytesInUse();
    {
        auto* s = new tSlider({0, 0}, {200, 20}, *stream, tString("Gain"), 120);
        s->SetText(tString("5"), 0);
        // Deleting through the base pointer needs a virtual destructor; the caption and value text
        // set above give the derived slider strings to release.
        tControl* c = s;
        delete c;
        tControl* v = new tVSlider({0, 0}, {30, 100}, *stream);
        delete v;
    }
    EXPECT_EQ(HeapBytesInUse(), baseline);
}

} // namespace
