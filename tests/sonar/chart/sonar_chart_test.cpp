/*
 * Tests the arithmetic by which a derived chart view looks into the ring of columns kept by its
 * primary view. The primary holds the column numbers and three positions: draw, where new columns
 * go; read, the end of the part shown; and write, the end of the held history. The derived view
 * keeps a pair of column numbers for what it shows, and scrolling, clamping and queries turn these
 * into ring entries. Calls that need a history give -1, 0 or no change on a view without a parent.
 */
#include "tests/sonar/chart/chart_fixture.h"

#include <algorithm>
#include <climits>

namespace sonar_chart_test {

namespace {

using namespace charttest;

// One ring size is added or subtracted at most, which covers the inputs here: 150 - 100 = 50 and
// -1 + 100 = 99.
TEST(SonarChart, ColumnHalvesWrapOnceIntoTheRing) {
    struct {
        i32 column;
        i16 wrapped;
    } const cases[] = {{0, 0}, {99, 99}, {100, 0}, {150, 50}, {-1, 99}, {-100, 0}};
    for (const auto& c : cases) EXPECT_EQ(tSonarChart::WrapColumn(c.column, 100), c.wrapped) << c.column;
}

TEST(SonarChart, LookupsReadTheParentsRing) {
    tSonarChartRef primary = MakePrimary(100, 1000, 0);
    tSonarChartRef view = MakeDerived(primary, 20);
    EXPECT_EQ(view->EntryId(0), 1000);
    EXPECT_EQ(view->EntryId(99), 1099);
    // An index outside the ring is answered with -1 and is not wrapped.
    EXPECT_EQ(view->EntryId(100), -1);
    EXPECT_EQ(view->EntryId(-1), -1);
    EXPECT_EQ(view->FindViewIndex(1042), 42);
    EXPECT_EQ(view->FindViewIndex(999), -1);
    // A primary view has no history.
    EXPECT_EQ(primary->EntryId(0), -1);
    EXPECT_EQ(primary->FindViewIndex(1000), -1);
    EXPECT_EQ(primary->NeighbourIds(), (tChartIdPair{-1, -1}));
}

TEST(SonarChart, NeighboursWrapAroundTheReadPosition) {
    // The pair holds the columns just before and just after the read position: at 0 these are
    // entries 99 and 1, so 1099 and 1001.
    struct {
        i16 read;
        tChartIdPair ids;
    } const cases[] = {{0, {1099, 1001}}, {99, {1098, 1000}}, {50, {1049, 1051}}};
    for (const auto& c : cases) {
        tSonarChartRef primary = MakePrimary(100, 1000, c.read);
        EXPECT_EQ(MakeDerived(primary, 20)->NeighbourIds(), c.ids) << c.read;
    }
}

TEST(SonarChart, UnfilledColumnsAreNotFound) {
    tSonarChartRef primary = MakeChart(10, 10);
    ASSERT_TRUE(primary->MakeColumnRecords());
    tSonarChartRef view = MakeDerived(primary, 4);
    EXPECT_EQ(view->EntryId(3), -1);
    // A new record must not pass for column number 0.
    EXPECT_EQ(view->FindViewIndex(0), -1);
}

// A ring of 100 with read position 50 and newest column 1099: entry 49 holds 1099,
// entry 50 1000 and entry 51, the oldest the clamp keeps, 1001.
TEST(SonarChart, ClampKeepsPairsWithinNewestAndOldest) {
    // The ring's own reference is a temporary, so the test relies on the view keeping its parent
    // alive.
    tSonarChartRef view = MakeDerived(MakeRing(100, 1099, 50), 20);
    // A pair that passes an end is rebuilt from that end with the span of 20, not shifted: 1040
    // and 1000 are 40 apart but become 1021 and 1001. {2000, 0} passes both ends, and the newest
    // decides.
    struct {
        i32 x, y;
        tChartIdPair result;
    } const cases[] = {
        {1030, 1010, {1030, 1010}},
        {1099, 1001, {1099, 1001}},
        {1100, 1080, {1099, 1079}}, // past the newest
        {1040, 1000, {1021, 1001}}, // before the oldest
        {2000, 0, {1099, 1079}},
    };
    for (const auto& c : cases) EXPECT_EQ(view->ClampPair(c.x, c.y), c.result) << c.x << "," << c.y;
}

TEST(SonarChart, ShowNewestThenCountAndScroll) {
    tSonarChartRef view = MakeDerived(MakeRing(100, 1099, 50), 20);
    view->ShowNewest();
    // p = 49 (1099), q = 28 (1078).
    EXPECT_EQ(view->ShownPair(), (tChartIdPair{1078, 1099}));
    tChartViewCount count = view->ViewCount();
    EXPECT_EQ(count.size, 100);
    EXPECT_EQ(count.position, 20) << "the newest shown: the shown part's oldest column is the span back";
    EXPECT_EQ(count.span, 20);

    view->ScrollBy(5);
    EXPECT_EQ(view->ShownPair(), (tChartIdPair{1073, 1094}));
    // The newest, 1099, is 5 past the shown 1094, and the span of 20 is added.
    EXPECT_EQ(view->ViewCount().position, 25);
    view->ScrollBy(-30); // the first end passes the newest
    // The clamp puts the newer column first and leaves 20 between the two, whereas ShowNewest put
    // it second with 21 between.
    EXPECT_EQ(view->ShownPair(), (tChartIdPair{1099, 1079}));
    // The limit is 100 - 20 + 1 = 81, so 82 is ignored as a whole and 81 below is carried out and
    // then clamped.
    view->ScrollBy(82); // more than size - span + 1: nothing changes
    EXPECT_EQ(view->ShownPair(), (tChartIdPair{1099, 1079}));
    // INT_MIN has no positive counterpart, so a size check that negates the step would overflow.
    view->ScrollBy(INT_MIN);
    EXPECT_EQ(view->ShownPair(), (tChartIdPair{1099, 1079}));
    view->ScrollBy(81); // the second end passes the oldest
    EXPECT_EQ(view->ShownPair(), (tChartIdPair{1021, 1001}));
}

TEST(SonarChart, ShowNewestWrapsBelowTheRingStart) {
    tSonarChartRef view = MakeDerived(MakeRing(100, 1099, 0), 20);
    view->ShowNewest();
    // p = 99 (1099), q = 78 (1078).
    EXPECT_EQ(view->ShownPair(), (tChartIdPair{1078, 1099}));
    tSonarChartRef lonely = MakeChart(100, 20);
    lonely->ShowNewest(); // no history: nothing shown
    // -2 marks a pair that was never set, distinct from the -1 of a failed lookup.
    EXPECT_EQ(lonely->ShownPair(), (tChartIdPair{-2, -2}));
}

TEST(SonarChart, CountWhenTheNewestIsBeforeTheShownPart) {
    tSonarChartRef view = MakeDerived(MakeRing(100, 1099, 50), 20);
    view->SetShownPair({1100, 1080});
    // The shown part begins past the newest column, and the position is then the ring size.
    EXPECT_EQ(view->ViewCount().position, 100);
    view->SetShownPair({900, 880}); // far behind: at most size past the span
    // 1099 - 900 = 199 columns back is cut to 100 before the span of 20 is added.
    EXPECT_EQ(view->ViewCount().position, 120);
}

TEST(SonarChart, ReadPositionMovesAfterTheNewerShownColumn) {
    tSonarChartRef primary = MakeRing(100, 1099, 50);
    tSonarChartRef view = MakeDerived(primary, 20);
    primary->SetReadPosition({50, 7});
    view->SetShownPair({1010, 1030}); // entries 60 and 80
    view->MoveReadToShown();
    // Column 1030 lies in entry 80, and the read position is the entry after the last one shown.
    EXPECT_EQ(primary->ReadPosition().column, 81);
    EXPECT_EQ(primary->ReadPosition().row, 7);
    EXPECT_EQ(primary->WritePosition().column, 50) << "the history's newest stays";
    EXPECT_EQ(primary->DrawColumn(), 50) << "new columns go on where they went";
    EXPECT_EQ(view->ShownPair(), (tChartIdPair{1010, 1030}));
    EXPECT_EQ(view->NeighbourIds().first, 1030);

    primary->SetReadPosition({50, 7});
    view->SetShownPair({0, 20}); // no first id above 0: nothing moves
    view->MoveReadToShown();
    EXPECT_EQ(primary->ReadPosition().column, 50);
}

// The entry is the read position less 1 less k, wrapped: with 10, k = 0 gives 9 and k = 10 gives
// -1, which is entry 99.
TEST(SonarChart, QueryCountsBackFromTheEndOfThePartShown) {
    tSonarChartRef primary = MakePrimary(100, 1000, 10);
    tSonarChartRef view = MakeDerived(primary, 20);
    struct {
        i32 k;
        i32 index;
    } const cases[] = {
        {0, 9}, {9, 0}, {10, 99}, {99, 10},
        {100, 10}, {5000, 10}, // cut to size - 1
        {-1, 9}, {-50, 9}, {INT_MIN, 9}, // cut to 0: never past the ring
    };
    for (const auto& c : cases) {
        tChartColumnValue out;
        EXPECT_EQ(view->QueryColumn(c.k, out), c.index) << c.k;
        // The fixture stores i and i / 2 in entry i, so the values prove that the returned index
        // is the entry read.
        EXPECT_EQ(out.valueByte, u8(c.index)) << c.k;
        EXPECT_EQ(out.value, f32(c.index) / 2) << c.k;
    }
    // Starts with non-zero values, so the check shows that a failed query clears the result.
    tChartColumnValue out{7, 1.0f};
    EXPECT_EQ(primary->QueryColumn(0, out), -1);
    EXPECT_EQ(out.valueByte, 0);
    // A held chart scrolled back: the read position ends the part shown, the write
    // position the history.
    primary->SetReadPosition({40, 0});
    // The write position is still 10, so counting from it would have given 9.
    EXPECT_EQ(view->QueryColumn(0, out), 39);
    EXPECT_EQ(view->QueryColumn(5, out), 34);
}

TEST(SonarChart, TemperaturesAreReadNewestFirstFromTheEndOfThePartShown) {
    tSonarChartRef primary = MakePrimary(10, 1000, 3);
    for (i32 i = 0; i < 10; ++i) primary->EntryAt(i).waterTemperature = f32(i);
    tSonarChartRef view = MakeDerived(primary, 4);
    f32 out[12] = {};
    EXPECT_EQ(view->ReadTemperatures(out, 12), 10) << "at most the ring";
    // With the read position at 3 the order is entries 2, 1, 0 and then, wrapped, 9.
    EXPECT_EQ(out[0], 2.0f);
    EXPECT_EQ(out[2], 0.0f);
    EXPECT_EQ(out[3], 9.0f);
    EXPECT_EQ(view->ReadTemperatures(out, -1), 0);
    EXPECT_EQ(primary->ReadTemperatures(out, 3), 0) << "a primary view has no history";
}

TEST(SonarChart, TheClampKeepsWithinTheHeldNewestAndTheOldestNotYetOverwritten) {
    // Ring of 100, newest 1099 at entry 49; held at write position 50 while 30 more
    // columns came in: entries 50..79 hold 1100..1129, the draw column is 80.
    tSonarChartRef primary = MakeRing(100, 1099, 50);
    // Overwrites the oldest 30 entries, as columns drawn during the hold do, without moving the
    // read or write position.
    for (i32 i = 50; i < 80; ++i) primary->EntryAt(i).id = u32(1100 + i - 50);
    primary->SetDrawColumn(80);
    tSonarChartRef view = MakeDerived(primary, 20);
    // Oldest kept: entry 81 (1031); the one at the draw column (1030) goes next.
    EXPECT_EQ(view->ClampPair(1050, 1030), (tChartIdPair{1051, 1031}));
    EXPECT_EQ(view->ClampPair(1030, 1050), (tChartIdPair{1051, 1031})) << "either order";
    // Columns 1100 and 1120 are in the ring, yet they came after the hold, so the clamp stops at
    // 1099.
    EXPECT_EQ(view->ClampPair(1120, 1100), (tChartIdPair{1099, 1079})) << "not past the held newest";
    EXPECT_EQ(view->ClampPair(1090, 1070), (tChartIdPair{1090, 1070}));
    view->ShowNewest();
    // Which half holds the newer column depends on the call that set the pair, so the larger one
    // is taken.
    EXPECT_EQ(std::max(view->ShownPair().first, view->ShownPair().second), 1099);
    EXPECT_EQ(view->ViewCount().position, 20);
    view->ScrollBy(30);
    EXPECT_EQ(view->ViewCount().position, 50) << "30 back from the newest";
}

} // namespace

} // namespace sonar_chart_test
