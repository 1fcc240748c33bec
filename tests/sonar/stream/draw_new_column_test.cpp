// The server drawing each processed column into the chart views: raw samples and a
// filled record in the current channel's primary views, derived views converted, and the
// views moving on (not while replay is paused; while a window holds the chart, the
// columns go on into the ring and what the windows look at stays).
#include "stream_fixture.h"

#include <algorithm>
#include <set>

namespace draw_new_column_test {

using namespace streamtest;

namespace {

// The shift is the smallest at which the samples fit. For 200 rows, 1920 >> 3 = 240 is too many,
// so the shift is 4 and the samples fill 120 rows, with the background in the other 80.
struct tPrimaryCase {
    u16 height;
    i32 shift; // 1920 >> shift is not above the height
};

} // namespace

// One call draws the same column into three views of channel 0, each with its own row step. The
// view of channel 1 is the control: its canvas, counter, positions and first record must come out
// unchanged.
TEST_F(ChartStreamServerTest, ANewColumnLandsInEachPrimaryViewOfTheChannelAsRawSamples) {
    const tPrimaryCase cases[] = {{1920, 0}, {240, 3}, {200, 4}};
    std::vector<tHandle> primaries;
    for (const tPrimaryCase& c : cases) primaries.push_back(MakePrimary(12, c.height));
    tHandle other = MakePrimary(12, 240, 1);
    const std::vector<u8> otherBefore = Block(Chart(other)->Canvas(), 0, 0, 12, 240);

    // Each source gets a value of its own, such as 33.5 for the depth against 3.5 for the search
    // span, so a record field filled from the wrong source fails. All are set before DrawColumn,
    // because that is when the record is filled.
    server.pingRow[0].sensitivityFloor = 12;
    server.pingRow[0].automaticSensitivity = 77;
    server.pingRow[0].rangeClass = 5;
    server.pingRow[0].searchSpan = 3.5f;
    server.processing.channel[0].lastDepth = 33.5f; // the depth finder's
    tSonarTemperatures handed;
    handed.pairs[0] = {12.25f, 1};
    handed.pairs[1] = {30.0f, 1};
    server.readings.ApplyTemperatures(handed);
    server.record7.rangeStart = 4.0f;
    server.record7.rangeEnd = 64.0f;
    DrawColumn(30, 900);

    for (size_t k = 0; k < primaries.size(); ++k) {
        const tPrimaryCase& c = cases[k];
        SCOPED_TRACE(testing::Message() << "height " << c.height);
        tSonarChart* p = Chart(primaries[k]);
        const std::vector<u8> column = Block(p->Canvas(), 0, 0, 1, c.height);
        i32 wrong = 0;
        for (i32 r = 0; r < c.height; ++r) {
            const i32 s = r << c.shift;
            // At height 200, row 119 holds sample 119 << 4 = 1904. Row 120 would need sample 1920,
            // one past the last, so it must show the background.
            const u8 want = s < kSonarDisplayRows ? ColumnSample(0, s) : server.ChannelBackground(0);
            if (column[size_t(r)] != want) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << "canvas row r holds sample r x 2^s, not a colour";
        EXPECT_EQ(Block(p->Canvas(), 1, 0, 1, 1)[0], server.ChannelBackground(0)) << "only the read column";

        const tChartViewEntry& e = p->EntryAt(0);
        EXPECT_EQ(e.sensitivityFloor, 12);
        EXPECT_EQ(e.sensitivity, 77);
        EXPECT_EQ(e.valueByte, 1) << "the depth finder had the bottom";
        EXPECT_FLOAT_EQ(e.value, 33.5f) << "its depth, not the search span";
        EXPECT_EQ(e.clipFloor, i16(GetClipFloor(server.frequencyIndex)));
        EXPECT_EQ(e.surfaceRow, 30);
        EXPECT_EQ(e.bottomRow, 900);
        EXPECT_EQ(e.bottomCanvasRow, c.height);
        EXPECT_EQ(e.id, 12u) << "the column counter, which starts at the width";
        EXPECT_EQ(p->ColumnCounter(), 13);
        EXPECT_FLOAT_EQ(e.rangeStart, 4.0f);
        EXPECT_FLOAT_EQ(e.rangeEnd, 64.0f);
        EXPECT_EQ(e.sampleCount, 1920);
        EXPECT_FLOAT_EQ(e.waterTemperature, 12.25f) << "the water's, not another sensor's";
        EXPECT_EQ(p->ReadPosition().column, 1);
        EXPECT_EQ(p->WritePosition().column, 1);
    }

    tSonarChart* o = Chart(other);
    EXPECT_EQ(Block(o->Canvas(), 0, 0, 12, 240), otherBefore) << "channel 1's canvas";
    EXPECT_EQ(o->ColumnCounter(), 12);
    EXPECT_EQ(o->ReadPosition().column, 0);
    EXPECT_EQ(o->WritePosition().column, 0);
    EXPECT_EQ(o->EntryAt(0).id, 0u);
}

// The rows 30 and 900 and the depth 33.5 are all there to be copied, but without a lock the record
// must take none of them.
TEST_F(ChartStreamServerTest, AnUnlockedColumnRecordsSurfaceAndBottomAsZeroAndNoDepth) {
    tHandle primary = MakePrimary(8, 240);
    server.processing.channel[0].lastDepth = 33.5f;
    DrawColumn(30, 900, false);
    const tChartViewEntry& e = Chart(primary)->EntryAt(0);
    EXPECT_EQ(e.surfaceRow, 0);
    EXPECT_EQ(e.bottomRow, 0);
    EXPECT_EQ(e.valueByte, 0);
    EXPECT_EQ(e.value, 0.0f);
    EXPECT_EQ(e.waterTemperature, kNoWaterTemperature) << "no temperature came";
}

TEST_F(ChartStreamServerTest, InSimulationTheRecordTakesTheReplayedBottomAndANotValidTemperatureIsNone) {
    tHandle primary = MakePrimary(8, 240);
    server.simulation.on = 1;
    server.processing.channel[0].lastDepth = 60.0f; // the processor's own, not yet locked
    server.NoteSimulatedDepth(41.5f, 1);
    tSonarTemperatures handed;
    handed.pairs[0] = {10.0f, 1};
    server.readings.ApplyTemperatures(handed);
    // The same reading again with flag 0: the valid one before it must not linger in the next
    // record.
    handed.pairs[0] = {10.0f, 0};
    server.readings.ApplyTemperatures(handed);
    DrawColumn(30, 900);
    const tChartViewEntry& e = Chart(primary)->EntryAt(0);
    EXPECT_EQ(e.valueByte, 1);
    EXPECT_FLOAT_EQ(e.value, 41.5f);
    EXPECT_EQ(e.waterTemperature, kNoWaterTemperature);
    tChartColumnValue queried;
    tHandle view;
    ASSERT_EQ(MakeDerived(4, 60, 2, 0, &view), 0);
    // The query returns the ring index of the column's record, 0 here because a single column has
    // been drawn, and fills in the values from that record.
    EXPECT_EQ(tInterfaceSonar().QueryChartView(view, 0, &queried), 0);
    EXPECT_EQ(queried.valueByte, 1);
    EXPECT_FLOAT_EQ(queried.value, 41.5f);
    EXPECT_EQ(queried.waterTemperature, kNoWaterTemperature);
}

TEST_F(ChartStreamServerTest, TheChannelInUseIsTheOneDrawn) {
    tHandle zero = MakePrimary(8, 240);
    tHandle one = MakePrimary(8, 240, 1);
    server.channelIndex = 1;
    DrawColumn(10, 100);
    EXPECT_EQ(Chart(one)->ReadPosition().column, 1);
    EXPECT_EQ(Block(Chart(one)->Canvas(), 0, 5, 1, 1)[0], ColumnSample(0, 5 << 3));
    EXPECT_EQ(Chart(zero)->ReadPosition().column, 0);
    EXPECT_EQ(Chart(zero)->ColumnCounter(), 8);
}

// While paused the views stay at column 0, so the second column replaces the first. After
// resuming, one column moves the view to 1, not 3: the paused columns are not made up for.
TEST_F(ChartStreamServerTest, PausedReplayDrawsTheColumnButMovesNoView) {
    tHandle primary = MakePrimary(8, 240);
    server.replayStatus = 0;
    DrawColumn(10, 100);
    DrawColumn(10, 100);
    tSonarChart* p = Chart(primary);
    EXPECT_EQ(p->ReadPosition().column, 0);
    EXPECT_EQ(p->WritePosition().column, 0);
    EXPECT_EQ(Block(p->Canvas(), 0, 5, 1, 1)[0], ColumnSample(1, 5 << 3)) << "the second column drawn over the first";
    server.replayStatus = 1;
    DrawColumn(10, 100);
    EXPECT_EQ(p->ReadPosition().column, 1);
}

// The chart keeps the place for the next column apart from its read and write positions, which
// stop while a window holds it. Ids start at the width, 8, so the two held columns get ids 9 and
// 10 in records 1 and 2.
TEST_F(ChartStreamServerTest, WhileHeldColumnsGoOnIntoTheRingBehindThePartLookedAt) {
    tHandle primary = MakePrimary(8, 240);
    DrawColumn(10, 100);
    server.SetWindowFlag(1);
    DrawColumn(10, 100);
    DrawColumn(10, 100);
    tSonarChart* p = Chart(primary);
    EXPECT_EQ(p->DrawColumn(), 3);
    EXPECT_EQ(p->ReadPosition().column, 1);
    EXPECT_EQ(p->WritePosition().column, 1);
    EXPECT_EQ(p->EntryAt(1).id, 9u);
    EXPECT_EQ(p->EntryAt(2).id, 10u);
    EXPECT_EQ(Block(p->Canvas(), 2, 5, 1, 1)[0], ColumnSample(2, 5 << 3));
    server.SetWindowFlag(0);
    DrawColumn(10, 100);
    EXPECT_EQ(p->DrawColumn(), 4);
    // The first column after the release takes both positions from 1 straight to 4, level with the
    // drawing position again.
    EXPECT_EQ(p->ReadPosition().column, 4);
    EXPECT_EQ(p->WritePosition().column, 4);
}

// A window in cursor mode: it shows the newest columns, then holds the chart.
class HeldChart : public ChartStreamServerTest {
protected:
    // The order matters: the columns come first and the hold last, so that the part held is the
    // newest one. The 250 columns are more than the 200 the view shows, yet leave 710 of the
    // ring's 960 records unused. Their ids run from 960 to 1209.
    void SetUp() override {
        ChartStreamServerTest::SetUp();
        primary = MakePrimary(960, 120);
        ASSERT_EQ(MakeDerived(200, 60, 2, 0, &view), 0);
        for (i32 i = 0; i < 250; ++i) DrawColumn(5, 600 + i % 40);
        server.CallChartView(view);
        server.SetWindowFlag(1);
    }

    // The counter holds the id that the next column will get, hence the 1 taken off.
    i32 NewestId() { return Chart(primary)->ColumnCounter() - 1; }

    // What a view made now and drawn over the same shown part shows.
    std::vector<u8> DrawnAfresh(const tHandle& like) {
        tSonarChart* v = Chart(like);
        tHandle fresh;
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and so cannot be
        // used in a function that returns one.
        EXPECT_EQ(MakeDerived(u16(v->Shape().shownWidth), u16(v->Shape().shownHeight), v->Level(), v->TopRow(), &fresh),
                  0);
        // Set before the redraw, so that the new view covers the held part. FreshShown would not
        // do for this, since it draws up to the parent's newest column.
        Chart(fresh)->SetShownPair(v->ShownPair());
        tGraphicStream stream;
        stream.AttachCanvas(Chart(fresh)->Canvas());
        server.RedrawFromParent(Chart(fresh), stream);
        return Shown(fresh);
    }
    // The column drawn as column number id (the view's ids start at its width).
    static u32 DrawnAs(i32 id) { return u32(id - 960); }

    tHandle primary;
    tHandle view;
};

TEST_F(HeldChart, ThreeHundredColumnsAreAllKeptThePictureStaysAndReleaseShowsTheNewest) {
    tSonarChart* history = Chart(view);
    const std::vector<u8> picture = Copied(view);
    const tChartIdPair shown = history->ShownPair();
    tChartColumnValue cursorBefore;
    const i32 cursorIndex = tInterfaceSonar().QueryChartView(view, 37, &cursorBefore);
    const i32 heldNewest = NewestId();
    const i32 heldAt = history->FindViewIndex(heldNewest);
    ASSERT_GE(heldAt, 0);

    for (i32 i = 0; i < 300; ++i) DrawColumn(5, 600 + i % 40);
    ASSERT_EQ(NewestId(), heldNewest + 300);
    i32 misplaced = 0;
    // The held newest column, id 1209, is in record 249, so ids 1210 to 1509 belong in records 250
    // to 549. The ring has room for them all and no older column is overwritten.
    for (i32 k = 1; k <= 300; ++k) misplaced += history->FindViewIndex(heldNewest + k) != (heldAt + k) % 960 ? 1 : 0;
    EXPECT_EQ(misplaced, 0) << "every new column has its own record, in ring order";
    for (i32 k : {1, 150, 300}) {
        const i32 x = (heldAt + k) % 960;
        // The primary is 120 rows high, which makes its shift 4, so canvas row 5 holds sample 80.
        // Id 1210 is drawn column 250, counted from 0.
        EXPECT_EQ(Block(Chart(primary)->Canvas(), x, 5, 1, 1)[0], ColumnSample(DrawnAs(heldNewest + k), 5 << 4)) << k;
    }
    EXPECT_EQ(history->ShownPair(), shown);
    EXPECT_EQ(Copied(view), picture) << "the picture stays still";
    tChartColumnValue cursorAfter;
    EXPECT_EQ(tInterfaceSonar().QueryChartView(view, 37, &cursorAfter), cursorIndex) << "the cursor's column stays";

    server.SetWindowFlag(0);
    DrawColumn(5, 600);
    const tChartIdPair drawn = history->DrawnPair();
    // The larger id is taken because the pair may hold its two ends in either order. With the
    // column drawn after the release, the newest id is 1510.
    EXPECT_EQ(std::max(drawn.first, drawn.second), NewestId()) << "released: the newest columns";
    EXPECT_EQ(Shown(view), FreshShown(view));
    tChartColumnValue newest;
    EXPECT_EQ(tInterfaceSonar().QueryChartView(view, 0, &newest), history->FindViewIndex(NewestId()));
}

// With 1250 columns drawn in a ring of 960, the held part has been overwritten and cannot stay.
// The next column goes to record 1250 - 960 = 290, which no longer counts as kept, so the oldest
// kept is record 291 with id 960 + 291 = 1251. The part shown must start there, still short of the
// newest id, 2209.
TEST_F(HeldChart, HeldPastTheRingsRoomThePartShownMovesOnOldestFirst) {
    tSonarChart* history = Chart(view);
    for (i32 i = 0; i < 1000; ++i) DrawColumn(5, 600 + i % 40);
    const tChartIdPair shown = history->ShownPair();
    const i32 older = std::min(shown.first, shown.second);
    const i32 newer = std::max(shown.first, shown.second);
    const i32 oldestKept = history->EntryId((Chart(primary)->DrawColumn() + 1) % 960);
    EXPECT_EQ(older, oldestKept) << "the part shown starts at the oldest column the ring keeps";
    EXPECT_GE(history->FindViewIndex(newer), 0);
    EXPECT_LT(newer, NewestId()) << "still held: not the newest";
    EXPECT_EQ(Shown(view), DrawnAfresh(view)) << "drawn as a view made now over the part shown";
}

TEST_F(ChartStreamServerTest, DerivedViewsShowTheColumnsInColours) {
    tHandle primary = MakePrimary(40, 240);
    tHandle view;
    ASSERT_EQ(MakeDerived(16, 60, 2, 20, &view), 0);
    for (i32 i = 0; i < 50; ++i) DrawColumn(5, 600 + i * 10); // the parent's ring wraps
    const std::vector<u8> shown = Shown(view);
    // Needed beside the comparison below, which two blank views would pass as well.
    EXPECT_GE(std::set<u8>(shown.begin(), shown.end()).size(), 8u) << "colours, not a blank view";
    EXPECT_EQ(shown, FreshShown(view));
}

// Here the ring is only half full: 20 columns in 40 records, with ids 40 to 59. The view must end
// at id 59 and not at the ring's last record.
TEST_F(ChartStreamServerTest, ADerivedViewShowsTheNewestColumn) {
    tHandle primary = MakePrimary(40, 240);
    tHandle view;
    ASSERT_EQ(MakeDerived(16, 60, 2, 0, &view), 0);
    for (i32 i = 0; i < 20; ++i) DrawColumn(5, 900);
    const i32 newest = Chart(primary)->ColumnCounter() - 1;
    EXPECT_EQ(std::max(Chart(view)->DrawnPair().first, Chart(view)->DrawnPair().second), newest);
    // The newest column's samples at the view's rightmost shown column: compare with a
    // view drawn afresh (which draws up to the parent's newest column).
    EXPECT_EQ(Shown(view), FreshShown(view));
}

} // namespace draw_new_column_test
