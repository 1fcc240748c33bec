// Fish symbols: the built-in art at half size, and the ring drawn into a chart view.
#include "sonar/fish/fish_symbols.h"
#include "sonar/fish/fish_tracker.h"

#include "graphics/images/image_groups.h"
#include "graphics/stream/graphic_stream.h"
#include "tests/support/fish_records.h"

#include <gtest/gtest.h>

#include <vector>

using fftest::StoreFishAt;

TEST(FishSymbols, SixSymbolsGrowingInSizeAtHalfTheArt) {
    tFishSymbolSize previous{};
    for (i32 i = 0; i < kFishSymbolCount; ++i) {
        const tFishSymbolSize size = FishSymbolDrawnSize(i);
        EXPECT_GT(size.width, previous.width) << i;
        EXPECT_GT(size.height, previous.height) << i;
        previous = size;
    }
    EXPECT_EQ(FishSymbolDrawnSize(0).width, 6);
    EXPECT_EQ(FishSymbolDrawnSize(0).height, 4);
    EXPECT_EQ(FishSymbolDrawnSize(5).width, 16);
    EXPECT_EQ(FishSymbolDrawnSize(6).width, 0);
    tFishTracker tracker;
    tracker.LoadSymbolSizes();
    EXPECT_EQ(tracker.SymbolSize(3).width, FishSymbolDrawnSize(3).width);
}

// The walk over the ring marks the fish whose rows fall into the view (a stream without
// a canvas draws nothing but the walk runs as with one).
TEST(FishDrawing, DrawnFlagsFollowTheVisibleRowsAndColumns) {
    tFishTracker tracker;
    tracker.SetGeometry(0.5f, 0, 0, 1);
    tGraphicStream stream;
    tFishDrawArea area;
    area.firstColumn = 100;
    area.columnCount = 50;
    area.topRow = 200;
    area.heightRows = 300;
    area.unitsPerRow = 0.5f;
    tracker.DrawFish(stream, area);  // an empty ring draws nothing
    StoreFishAt(tracker, 300, 90);   // before the first visible column
    StoreFishAt(tracker, 300, 120);  // visible
    StoreFishAt(tracker, 150, 130);  // above the top row
    StoreFishAt(tracker, 520, 140);  // below the rows shown
    StoreFishAt(tracker, 499, 150);  // the last row shown
    StoreFishAt(tracker, 300, 400);  // past the visible columns
    ASSERT_EQ(tracker.RecordCount(), 6);
    tracker.DrawFish(stream, area);
    std::vector<u8> drawn;
    for (i32 i = 0; i < tracker.RecordCount(); ++i) drawn.push_back(tracker.Record(u16(tracker.Tail() + i)).drawn);
    EXPECT_EQ(drawn, (std::vector<u8>{0, 1, 0, 0, 1, 0}));

    // Twice the rows per canvas row: row 520 - 200 = 320 becomes 160, shown.
    area.verticalScale = 2.0f;
    tracker.DrawFish(stream, area);
    EXPECT_EQ(tracker.Record(u16(tracker.Tail() + 3)).drawn, 1);
    // No units per row or scale: nothing is drawn, nothing divides by zero.
    tFishTracker other;
    other.SetGeometry(0.5f, 0, 0, 0);
    StoreFishAt(other, 300, 120);
    area.unitsPerRow = 0;
    other.DrawFish(stream, area);
    area.unitsPerRow = 0.5f;
    area.verticalScale = 0;
    other.DrawFish(stream, area);
    EXPECT_EQ(other.Record(u16(other.Head())).drawn, 0);
}
