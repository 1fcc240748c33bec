// The fish detector: runs followed from column to column, closed into size classes,
// alarms per class, and the ring of stored fish.
#include "sonar/fish/fish_tracker.h"

#include <gtest/gtest.h>

#include <vector>

namespace fish_tracker_test {

namespace {

constexpr i32 kRows = 1920;
constexpr u8 kGain = 0;  // the threshold stays at its floor 15 with a few targets

// Kept in a function static so that the alarm sink, a lambda without captures, can reach it.
std::vector<u32>& RaisedAlarms() {
    static std::vector<u32> raised;
    return raised;
}

// A column of zeros with echoes painted in.
struct tColumn {
    std::vector<u8> bytes = std::vector<u8>(kRows, 0);
    // The rows must lie within 0 to 1919, as nothing is checked here. Returning the column lets
    // several echoes be chained on a temporary, which lives until the call that takes its Data()
    // has returned.
    tColumn& Echo(i32 first, i32 count, u8 value) {
        for (i32 r = first; r < first + count; ++r) bytes[size_t(r)] = value;
        return *this;
    }
    const u8* Data() const { return bytes.data(); }
};

class FishTrackerTest : public ::testing::Test {
protected:
    // The empty column fed at the end uses number 0, so columnNumber is 1 when a test body starts.
    void SetUp() override {
        RaisedAlarms().clear();
        SetFishAlarmSink([](u32 id) { RaisedAlarms().push_back(id); });
        tracker.SetGeometry(0.5f, 0, 0, 0);
        // The threshold starts at 250; one empty column brings it to its floor.
        Feed(tColumn{});
    }
    // The sink is set outside the tracker, so it is removed here and does not stay installed after
    // the test.
    void TearDown() override { SetFishAlarmSink(nullptr); }

    // Each call takes the next column number and always stores fish. Tests that need other gains
    // or no storing call ProcessColumn directly.
    void Feed(const tColumn& column, i32 surface = 100, i32 bottom = 1000, bool alarm = true) {
        tracker.ProcessColumn(column.Data(), kGain, surface, bottom, columnNumber++, true, alarm);
    }
    // A target of `columns` columns, each an echo of `rows` rows of byte 15 + step, then
    // a column without it.
    void Fish(i32 columns, i32 rows, u8 step, i32 top = 400) {
        // With the threshold at 15, each row adds step to the strength: 5 columns of 1 row with
        // step 200 make 1000. The step can be at most 240, or the byte would overflow. The fish
        // closes in the extra empty column, so a call uses columns + 1 numbers.
        for (i32 c = 0; c < columns; ++c) Feed(tColumn{}.Echo(top, rows, u8(15 + step)));
        Feed(tColumn{});
    }

    tFishTracker tracker;
    u32 columnNumber = 0;
};

} // namespace

TEST(FishSizeClass, BoundsOfEachClass) {
    // A fish needs at least 5 columns and a strength of 800. The upper bounds 1600, 6400 and 12800
    // still belong to the lower class, and one more moves up a class.
    struct {
        u32 strength;
        u32 columns;
        i32 sizeClass;
    } const cases[] = {
        {799, 10, -1},  {800, 10, 0},   {1600, 5, 0},  {1601, 5, 1},  {6400, 5, 1}, {6401, 5, 2},
        {12800, 5, 2},  {12801, 5, 3},  {100000, 4, -1}, {100000, 5, 3}, {0, 100, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(FishSizeClass(c.strength, c.columns), c.sizeClass) << c.strength << " " << c.columns;
}

TEST(FishAlarmId, RowsOfTheSymbolTable) {
    // The first two rows share alarm 3 and the last two share 6; an index outside the table gives
    // 0.
    const u32 expected[] = {3, 3, 4, 5, 6, 6};
    for (i32 i = 0; i < 6; ++i) EXPECT_EQ(FishAlarmId(i), expected[i]);
    EXPECT_EQ(FishAlarmId(6), 0u);
    EXPECT_EQ(FishAlarmId(-1), 0u);
}

TEST_F(FishTrackerTest, ThresholdFollowsGainAndOpenTargets) {
    EXPECT_EQ(tracker.Threshold(), 15);
    tracker.ProcessColumn(tColumn{}.Echo(300, 3, 200).Echo(500, 3, 200).Data(), 40, 100, 1000, 50, true, true);
    EXPECT_EQ(tracker.TargetCount(), 2);
    // Gain 40 plus the 2 open targets, above the floor of 15.
    EXPECT_EQ(tracker.Threshold(), 42);
    // Counted before the unseen targets close: 2 + 253 is limited to 254.
    tracker.ProcessColumn(tColumn{}.Data(), 253, 100, 1000, 51, true, true);
    EXPECT_EQ(tracker.Threshold(), 254);
    EXPECT_EQ(tracker.TargetCount(), 0);
    // Setting the geometry starts detection afresh even with unchanged values: open targets are
    // dropped and the threshold goes back to 250.
    tracker.SetGeometry(0.5f, 0, 0, 0);
    EXPECT_EQ(tracker.Threshold(), 250);
    EXPECT_EQ(tracker.TargetCount(), 0);
}

TEST_F(FishTrackerTest, RunIsFollowedAcrossColumnsAndClosedWhenItEnds) {
    // 2 rows of byte 15 + 100 over 5 columns: 1000, class 0, top row the smallest start.
    for (i32 top : {400, 398, 401, 399, 402}) Feed(tColumn{}.Echo(top, 2, 115));
    ASSERT_EQ(tracker.TargetCount(), 1);
    EXPECT_EQ(tracker.Target(0).columns, 5);
    EXPECT_EQ(tracker.Target(0).strength, 1000u);
    EXPECT_EQ(tracker.Target(0).topRow, 398);
    EXPECT_EQ(tracker.RecordCount(), 0);
    // Read before Feed, which counts the number up; the fish is stored under the column that
    // closes it.
    const u32 closing = columnNumber;
    Feed(tColumn{});
    EXPECT_EQ(tracker.TargetCount(), 0);
    ASSERT_EQ(tracker.RecordCount(), 1);
    // Head is the newest record and Tail the oldest.
    const tFishRecord& fish = tracker.Record(u16(tracker.Head()));
    EXPECT_EQ(fish.sizeClass, 0u);
    EXPECT_EQ(fish.column, closing);
    EXPECT_FLOAT_EQ(fish.depth, 398 * 0.5f);
    EXPECT_EQ(fish.drawn, 0);
    // Alarm 3 belongs to class 0.
    EXPECT_EQ(RaisedAlarms(), std::vector<u32>{3});
}

TEST_F(FishTrackerTest, StrengthOnAClassBound) {
    Fish(5, 2, 160);  // 5 x 2 x 160 = 1600: class 0
    // 1601: 4 x (2 x 160) = 1280, + 3 x 107 = 321.
    for (i32 c = 0; c < 4; ++c) Feed(tColumn{}.Echo(400, 2, 175));
    Feed(tColumn{}.Echo(400, 3, 15 + 107));
    Feed(tColumn{});
    ASSERT_EQ(tracker.RecordCount(), 2);
    EXPECT_EQ(tracker.Record(u16(tracker.Tail())).sizeClass, 0u) << "exactly 1600";
    EXPECT_EQ(tracker.Record(u16(tracker.Head())).sizeClass, 1u) << "1601";
}

TEST_F(FishTrackerTest, FourColumnsNeverMakeAFishWhateverTheStrength) {
    Fish(4, 40, 240);  // 38400 in four columns
    EXPECT_EQ(tracker.RecordCount(), 0);
    EXPECT_TRUE(RaisedAlarms().empty());
    // The same echo with a fifth column is enough, so the column count alone kept the first one
    // out.
    Fish(5, 40, 240);
    ASSERT_EQ(tracker.RecordCount(), 1);
    EXPECT_EQ(tracker.Record(u16(tracker.Head())).sizeClass, 3u);
}

TEST_F(FishTrackerTest, RunTouchingTheBottomOrSurfaceNeverBecomesAFish) {
    // A strong target that sinks onto the bottom (row 1000) is dropped there.
    for (i32 c = 0; c < 6; ++c) Feed(tColumn{}.Echo(990, 5, 200));
    // With 6 columns of 5 rows at 185 over the threshold it has 5550 and would be stored if it
    // simply ended here.
    ASSERT_EQ(tracker.TargetCount(), 1);
    // Rows 993 to 999 end right above bottom row 1000, which already counts as touching.
    for (i32 c = 0; c < 3; ++c) Feed(tColumn{}.Echo(993, 7, 200));
    EXPECT_EQ(tracker.TargetCount(), 0);
    // An empty column closes whatever is still open, so a target that was not dropped would be
    // stored and found below.
    Feed(tColumn{});
    // One that rises into the surface row (100), and a run that only ever touches them.
    for (i32 c = 0; c < 6; ++c) Feed(tColumn{}.Echo(104, 5, 200));
    // Rows 100 to 107 overlap the target at 104 and begin on the surface row itself.
    Feed(tColumn{}.Echo(100, 8, 200));
    for (i32 c = 0; c < 8; ++c) Feed(tColumn{}.Echo(100, 3, 200).Echo(995, 100, 200));
    Feed(tColumn{});
    EXPECT_EQ(tracker.RecordCount(), 0);
    EXPECT_TRUE(RaisedAlarms().empty());
}

TEST_F(FishTrackerTest, RowsOutsideTheColumnAreClamped) {
    // A bottom past the column's rows and a surface above it walk rows 0..1919 only
    // (the sanitizers catch a read past the 1920 bytes).
    std::vector<u8> column(kRows, 0);
    // An echo in the last byte makes a walk that stops too early or too late show up.
    column[kRows - 1] = 200;
    for (i32 c = 0; c < 3; ++c) tracker.ProcessColumn(column.data(), kGain, -500, 40000, columnNumber++, true, true);
    EXPECT_EQ(tracker.TargetCount(), 0) << "the last row touches the clamped bottom";
    // The surface lies below the bottom and both are past the column, so there is no row to walk.
    // The null column after it must be accepted without a read.
    tracker.ProcessColumn(column.data(), kGain, 3000, 2500, columnNumber++, true, true);
    tracker.ProcessColumn(nullptr, kGain, 0, 1920, columnNumber++, true, true);
    EXPECT_EQ(tracker.RecordCount(), 0);
}

TEST_F(FishTrackerTest, AlarmIdPerClassOnlyWithTheSwitchOn) {
    Fish(5, 1, 200);   // 1000: class 0
    Fish(5, 2, 200);   // 2000: class 1
    Fish(5, 8, 200);   // 8000: class 2
    Fish(5, 14, 200);  // 14000: class 3
    // Classes 0 and 1 share alarm 3, so four fish give three different numbers.
    EXPECT_EQ(RaisedAlarms(), (std::vector<u32>{3, 3, 4, 5}));
    RaisedAlarms().clear();
    // Repeats the class 3 fish by hand, because Fish cannot switch the alarm off.
    for (i32 c = 0; c < 5; ++c) Feed(tColumn{}.Echo(400, 14, 215), 100, 1000, false);
    Feed(tColumn{}, 100, 1000, false);
    EXPECT_TRUE(RaisedAlarms().empty());
    // The four fish from before and this one.
    EXPECT_EQ(tracker.RecordCount(), 5) << "stored without the alarm";
}

TEST_F(FishTrackerTest, StoreFlagOffKeepsTheRingEmpty) {
    for (i32 c = 0; c < 5; ++c)
        tracker.ProcessColumn(tColumn{}.Echo(400, 14, 215).Data(), kGain, 100, 1000, columnNumber++, false, true);
    tracker.ProcessColumn(tColumn{}.Data(), kGain, 100, 1000, columnNumber++, false, true);
    EXPECT_EQ(tracker.RecordCount(), 0);
    // Storing and alarms are switched separately: the class 3 fish still raises alarm 5.
    EXPECT_EQ(RaisedAlarms(), std::vector<u32>{5});
}

TEST_F(FishTrackerTest, SeparateRunsOpenSeparateTargetsUpToThirty) {
    tColumn many;
    // Forty runs, 20 rows apart, from row 120 to row 900, clear of both surface and bottom.
    for (i32 i = 0; i < 40; ++i) many.Echo(120 + 20 * i, 2, 100);
    Feed(many);
    // At the limit of 30 the remaining ten runs open nothing.
    EXPECT_EQ(tracker.TargetCount(), 30);
    // Runs within 5 rows of a target's rows match it; one 20 rows away opens another.
    tFishTracker fresh;
    fresh.SetGeometry(1, 0, 0, 0);
    // Without this column the threshold would still be 250 and echoes of 100 would go unseen.
    fresh.ProcessColumn(tColumn{}.Data(), 0, 0, 1000, 0, true, false);
    fresh.ProcessColumn(tColumn{}.Echo(400, 3, 100).Data(), 0, 0, 1000, 1, true, false);
    // Row 406 is 4 past the target's last row 402 and still matches. Row 414 in the next column is
    // 6 past 408 and does not.
    fresh.ProcessColumn(tColumn{}.Echo(406, 3, 100).Data(), 0, 0, 1000, 2, true, false);
    EXPECT_EQ(fresh.TargetCount(), 1);
    fresh.ProcessColumn(tColumn{}.Echo(414, 3, 100).Data(), 0, 0, 1000, 3, true, false);
    EXPECT_EQ(fresh.TargetCount(), 1) << "the target not matched closed; the run opened another";
    // A target keeps its smallest start row, so 414 instead of 400 proves that this is a new one.
    EXPECT_EQ(fresh.Target(0).topRow, 414);
}

TEST_F(FishTrackerTest, RingKeeps300AndThe301stOverwritesTheOldest) {
    EXPECT_EQ(tracker.FindFirstAfter(0), kFishNotFound);
    // The fish fills five columns from here on and closes in the sixth, which is columnNumber + 5.
    const u32 firstFishColumn = columnNumber + 5;
    for (i32 i = 0; i < 300; ++i) Fish(5, 1, 200);
    ASSERT_EQ(tracker.RecordCount(), 300);
    EXPECT_EQ(tracker.Record(u16(tracker.Tail())).column, firstFishColumn);
    Fish(5, 1, 200);
    EXPECT_EQ(tracker.RecordCount(), 300);
    // Each fish uses six column numbers, so the second oldest closed 6 later.
    EXPECT_EQ(tracker.Record(u16(tracker.Tail())).column, firstFishColumn + 6);
    // Feed has already counted past the closing column.
    EXPECT_EQ(tracker.Record(u16(tracker.Head())).column, columnNumber - 1);
}

TEST_F(FishTrackerTest, FindDropAndReadByColumn) {
    // Fish closing at columns 6, 12, 18 (one column after setup, six per fish).
    for (i32 i = 0; i < 3; ++i) Fish(5, 1, 200, 400 + 10 * i);
    const u32 closed[] = {6, 12, 18};
    for (i32 i = 0; i < 3; ++i) EXPECT_EQ(tracker.Record(u16(tracker.Tail() + i)).column, closed[i]);
    // The search gives the oldest fish at or past the column: 7 finds the one at 12, and past 18
    // there is none.
    EXPECT_EQ(tracker.FindFirstAfter(0), u16(tracker.Tail()));
    EXPECT_EQ(tracker.FindFirstAfter(7), u16(tracker.Tail() + 1));
    EXPECT_EQ(tracker.FindFirstAfter(19), kFishNotFound);

    // Raises the first offset from 0 to 10, which also puts the threshold back to 250.
    tracker.SetGeometry(0.5f, 10.0f, 3.0f, 0);
    f32 depths[4] = {};
    // Filled with 9, which is no class, so the check shows that ReadFish wrote the entry.
    u32 classes[4] = {9, 9, 9, 9};
    ASSERT_EQ(tracker.ReadFish(depths, classes, 4, 12), 2u);
    // Stored as 205 - 10 = 195, and reading adds the 10 again. Column 12 itself is included in the
    // two fish read.
    EXPECT_FLOAT_EQ(depths[0], 410 * 0.5f) << "stored depth moved by -10, read with +10";
    EXPECT_FLOAT_EQ(depths[1], 420 * 0.5f);
    EXPECT_EQ(classes[0], 0u);
    // Three fish qualify, but the arrays are said to hold one.
    EXPECT_EQ(tracker.ReadFish(depths, classes, 1, 0), 1u);
    EXPECT_EQ(tracker.ReadFish(depths, classes, 4, 100), 0u);

    // The fish at column 12 itself is kept.
    tracker.DropBefore(12);
    EXPECT_EQ(tracker.RecordCount(), 2);
    EXPECT_EQ(tracker.Record(u16(tracker.Tail())).column, 12u);
    tracker.DropBefore(100);
    EXPECT_EQ(tracker.RecordCount(), 0);
    EXPECT_EQ(tracker.FindFirstAfter(0), kFishNotFound);
    Feed(tColumn{});  // the threshold back from 250
    Fish(5, 1, 200);
    EXPECT_EQ(tracker.RecordCount(), 1) << "the ring goes on after it was emptied";
    tracker.Reset();
    EXPECT_EQ(tracker.RecordCount(), 0);
}

TEST_F(FishTrackerTest, FirstOffsetChangeMovesStoredDepths) {
    Fish(5, 1, 200);
    tracker.SetGeometry(0.5f, 20.0f, 0, 0);
    // Row 400 at 0.5 per row is 200; raising the first offset by 20 lowers the stored depth by 20.
    EXPECT_FLOAT_EQ(tracker.Record(u16(tracker.Head())).depth, 200.0f - 20.0f);
    // New units per row and a new second offset leave stored depths alone.
    tracker.SetGeometry(0.25f, 20.0f, 5.0f, 1);
    EXPECT_FLOAT_EQ(tracker.Record(u16(tracker.Head())).depth, 180.0f) << "same first offset";
    tracker.SetGeometry(0.25f, 5.0f, 5.0f, 1);
    // The first offset falls from 20 to 5, so the depth grows by 15, from 180 to 195.
    EXPECT_FLOAT_EQ(tracker.Record(u16(tracker.Head())).depth, 195.0f);
}

} // namespace fish_tracker_test
