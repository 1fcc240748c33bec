// The scroll bar: the thumb from the range and the visible window (widened to minThumb
// around its centre and slid back into the track), SetVisible's sliding, long ranges whose
// products pass 32 bits, and the drawing (track tile, thumb, arrows) probed by pixel.
#include "tests/controls/control_fixture.h"
#include "controls/scroll_bar/scroll_bar.h"

namespace {

class ScrollBar : public ControlTest {
protected:
    // The slots a window sets before its controls draw: thumb and button frames black at
    // the top-left, dark at the bottom-right, faces light.
    void WindowSlots() {
        stream->SetSchemeColor(7, kColorText);
        stream->SetSchemeColor(6, kColorBarShadow);
        stream->SetSchemeColor(5, kColorWindowBack);
    }
};

TEST_F(ScrollBar, ThumbFollowsRangeAndWindow) {
    // A vertical bar 200 high: track 200 - 2 x 15 - 1 = 169 pixels.
    const struct {
        const char* name;
        i32 rangeMin, rangeMax, first, last;
        i16 start, end;
        u8 nothing;
    } cases[] = {
        {"first ten", 0, 100, 0, 9, 0, 16, 0},
        {"one item at the start slides to 0", 0, 100, 0, 0, 0, 16, 0},
        {"odd deficit: one more pixel to the start", 0, 100, 30, 30, 42, 58, 0},
        {"even deficit", 0, 100, 50, 50, 76, 92, 0},
        {"last item slides back to the end", 0, 100, 100, 100, 153, 169, 0},
        {"everything visible fills the track", 0, 100, 0, 100, 0, 169, 0},
        {"counted from rangeMin", 50, 150, 100, 109, 83, 100, 0},
        {"empty range: a minThumb thumb at the start", 5, 5, 5, 5, 0, 16, 0},
        // 9,999,990 x 449 passes 32 bits: the thumb stays at the end.
        {"ten million items", 0, 10000000, 9999990, 10000000, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool longBar = c.rangeMax == 10000000;
        tScrollBar bar({0, 0}, {15, u16(longBar ? 480 : 200)}, *stream, 1);
        bar.SetRange(c.rangeMin, c.rangeMax);
        bar.SetVisible(c.first, c.last);
        if (longBar) {
            EXPECT_EQ(bar.TrackLength(), 449);
            EXPECT_EQ(bar.thumbStart, 433);
            EXPECT_EQ(bar.thumbEnd, 449);
        } else {
            EXPECT_EQ(bar.TrackLength(), 169);
            EXPECT_EQ(bar.thumbStart, c.start);
            EXPECT_EQ(bar.thumbEnd, c.end);
        }
        EXPECT_EQ(bar.nothingToScroll, c.nothing);
    }
}

TEST_F(ScrollBar, LongRangesKeepTheThumbInsideTheTrack) {
    tScrollBar bar({0, 0}, {480, 15}, *stream, 0);
    EXPECT_EQ(bar.TrackLength(), 449);
    bar.SetRange(0, 100000000);
    for (i32 first : {0, 4400000, 4800000, 50000000, 99999000}) {
        SCOPED_TRACE(first);
        bar.SetVisible(first, first + 999);
        const i64 expected = i64(first) * 449 / 100000001;
        EXPECT_GE(bar.thumbStart, 0);
        EXPECT_LE(bar.thumbEnd, 449);
        EXPECT_EQ(bar.thumbEnd - bar.thumbStart, 16);
        EXPECT_LE(std::abs(bar.thumbStart + 8 - expected), 9);
    }
}

TEST_F(ScrollBar, ShortTracksLeaveNothingToScroll) {
    const struct {
        u16 length;
        i32 minThumb;
        i16 start, end;
        u8 nothing;
    } cases[] = {
        {46, 16, 0, 0, 1},  // track 15
        {47, 16, 0, 0, 1},  // track 16: not longer than minThumb
        {48, 16, 0, 16, 0}, // track 17: a 16-pixel thumb
        {48, 1, 0, 1, 0},   // a 1-pixel minThumb
        {10, 16, 0, 0, 1},  // shorter than its buttons
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        tScrollBar bar({0, 0}, {15, c.length}, *stream, 1);
        bar.SetMinThumb(c.minThumb);
        bar.SetRange(0, 100);
        bar.SetVisible(0, 9);
        EXPECT_EQ(bar.thumbStart, c.start);
        EXPECT_EQ(bar.thumbEnd, c.end);
        EXPECT_EQ(bar.nothingToScroll, c.nothing);
    }
    // A window beyond both ends of a range narrowed after it was set fills the track
    // from its start.
    tScrollBar wide({0, 0}, {15, 200}, *stream, 1);
    wide.SetRange(0, 200);
    wide.SetVisible(0, 200);
    wide.SetRange(20, 100);
    EXPECT_EQ(wide.nothingToScroll, 1);
    EXPECT_EQ(wide.thumbStart, 0);
    EXPECT_EQ(wide.thumbEnd, 169);

    tScrollBar bar({0, 0}, {15, 100}, *stream, 1);
    bar.SetMinThumb(0);
    EXPECT_EQ(bar.minThumb, 1);
    bar.SetMinThumb(-7);
    EXPECT_EQ(bar.minThumb, 1);
}

TEST_F(ScrollBar, SetVisibleSlidesTheWindowIntoTheRange) {
    const struct {
        i32 first, last, storedFirst, storedLast;
    } cases[] = {
        {-5, 10, 0, 15}, {95, 110, 85, 100}, {20, 30, 20, 30}, {-10, 200, 0, 100}, {50, 40, 50, 50},
        {-2000000000, -1999999990, 0, 10}, {2000000000, 2000000010, 90, 100},
    };
    tScrollBar bar({0, 0}, {15, 200}, *stream, 1);
    bar.SetRange(100, 0);
    EXPECT_EQ(bar.rangeMin, 0);
    EXPECT_EQ(bar.rangeMax, 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        bar.SetVisible(c.first, c.last);
        EXPECT_EQ(bar.visibleFirst, c.storedFirst);
        EXPECT_EQ(bar.visibleLast, c.storedLast);
    }
}

TEST_F(ScrollBar, DrawsTrackThumbAndArrows) {
    MakeCanvas(60, 220);
    WindowSlots();
    stream->FillRect(0, 0, 59, 219);
    const u8 face = Grey(kColorWindowBack);
    tScrollBar bar({10, 10}, {15, 200}, *stream, 1);
    bar.SetVisible(50, 50); // thumb 76..92 of the track from y = 25
    bar.Draw(1);
    const i32 trackTop = 10 + 15;
    EXPECT_EQ(Pixel(17, trackTop + 76), Grey(kColorText));      // thumb's top edge
    EXPECT_EQ(Pixel(17, trackTop + 92), Grey(kColorBarShadow)); // thumb's bottom edge
    EXPECT_EQ(Pixel(17, trackTop + 84), face);                  // thumb face
    // The track tile (white and light dots) above and below the thumb.
    for (i32 y : {trackTop + 74, trackTop + 75, trackTop + 93, trackTop + 94}) {
        const u8 p = Pixel(17, y);
        EXPECT_TRUE(p == Grey(kColorListBack) || p == Grey(kColorWindowBack)) << y;
    }
    EXPECT_NE(Pixel(17, trackTop + 74), Pixel(17, trackTop + 75));
    // Arrow tips: up at the top centre of its button, down at the bottom centre.
    EXPECT_EQ(Pixel(10 + 15 / 2 - 4 + 4, 10 + 7 - 2), Grey(kColorText));
    EXPECT_EQ(Pixel(10 + 15 / 2 - 4 + 4, 209 - 7 - 2 + 4), Grey(kColorText));
    // Nothing outside the bar.
    EXPECT_EQ(CountOtherThan(0, 0, 59, 9, face), 0);
    EXPECT_EQ(CountOtherThan(26, 0, 59, 219, face), 0);
    EXPECT_EQ(CountOtherThan(0, 210, 59, 219, face), 0);
}

TEST_F(ScrollBar, DrawsNothingWithNothingToScrollUnlessAlwaysShown) {
    MakeCanvas(30, 60);
    WindowSlots();
    stream->FillRect(0, 0, 29, 59);
    const u8 face = Grey(kColorWindowBack);
    tScrollBar bar({0, 0}, {15, 47}, *stream, 1);
    ASSERT_EQ(bar.nothingToScroll, 1);
    bar.Draw(1);
    EXPECT_EQ(CountOtherThan(0, 0, 29, 59, face), 0);
    bar.alwaysShow = 1;
    bar.Draw(1);
    EXPECT_GT(CountOtherThan(0, 0, 14, 46, face), 0);
    tScrollBar hidden({0, 0}, {15, 200}, *stream, 1);
    hidden.enabled = 0;
    MakeCanvas(30, 220);
    WindowSlots();
    stream->FillRect(0, 0, 29, 219);
    hidden.Draw(1);
    EXPECT_EQ(CountOtherThan(0, 0, 29, 219, face), 0);
}

TEST_F(ScrollBar, HorizontalBarDrawsAlongX) {
    MakeCanvas(220, 30);
    WindowSlots();
    stream->FillRect(0, 0, 219, 29);
    tScrollBar bar({5, 5}, {200, 15}, *stream, 0);
    EXPECT_EQ(bar.GetTypeId(), 3u);
    bar.SetVisible(0, 9); // thumb 0..16
    bar.Draw(1);
    EXPECT_EQ(Pixel(5 + 15, 12), Grey(kColorText));             // thumb's left edge
    EXPECT_EQ(Pixel(5 + 15 + 16, 12), Grey(kColorBarShadow));    // its right edge
    EXPECT_EQ(Pixel(5 + 15 / 2 - 2, 5 + 7 - 4 + 4), Grey(kColorText));  // left arrow's tip
    EXPECT_EQ(Pixel(204 - 7 - 2 + 4, 5 + 7 - 4 + 4), Grey(kColorText)); // right arrow's tip
}

} // namespace
