// Making chart views: what is refused, the derived view's canvas and scale.
#include "views_fixture.h"

namespace chart_view_create_test {

using namespace viewstest;

namespace {

// One request that must fail. Fields the table doesn't name keep the defaults of
// tSonarChartViewRequest, and owner fills only the first half of the owner pair.
struct tRefusal {
    const char* what;
    u16 width, height, level;
    u8 primary;
    u16 owner;
    i32 result;
};

} // namespace

TEST_F(ChartViewTest, RequestsThatAreRefused) {
    // This level 2 view of owner pair {0, 0} stays alive through the loop, so each refusal must
    // leave the count at exactly 1.
    tHandle primary = MakePrimary(64, 240);
    // The size limits are met one past the edge. 32767 + 1 still fits a u16, so the request
    // carries 32768 itself; 32767 - 42 is 32725, and a derived view's 43 extra columns make that
    // 32768 too.
    const tRefusal cases[] = {
        {"no columns", 0, 10, 0, 0, 0, 1},
        {"no rows", 10, 0, 0, 1, 0, 1},
        {"a level above 2", 20, 20, 3, 1, 0, 1},
        {"a derived level above its parent's", 20, 20, 3, 0, 0, 1},
        {"a primary canvas past 32767 columns", 32767 + 1, 10, 2, 1, 0, 1},
        {"a derived canvas past 32767 with its margin", 32767 - 42, 10, 0, 0, 0, 1},
        {"a derived view whose owner pair no primary view has", 20, 20, 0, 0, 5, 2},
    };
    for (const tRefusal& c : cases) {
        tSonarChartViewRequest r;
        r.width = c.width;
        r.height = c.height;
        r.level = c.level;
        r.primary = c.primary;
        r.owner[0] = c.owner;
        tHandle h;
        EXPECT_EQ(tInterfaceSonar().CreateChartView(r, &h), c.result) << c.what;
        EXPECT_EQ(h.Object(), nullptr) << c.what;
        EXPECT_EQ(server.charts.Count(), 1) << c.what;
    }
}

// MakePrimary always asks for level 2, so the level 1 parent is requested by hand here.
TEST_F(ChartViewTest, ADerivedLevelAboveItsParentsIsRefused) {
    tSonarChartViewRequest r;
    r.width = 32;
    r.height = 240;
    r.level = 1;
    r.primary = 1;
    tHandle primary;
    ASSERT_EQ(tInterfaceSonar().CreateChartView(r, &primary), 0);
    tHandle finer;
    EXPECT_EQ(MakeDerived(16, 16, 2, 0, &finer), 1) << "its rows would cover half a parent row";
    // Same size and place at the parent's own level is accepted, which leaves the level as the
    // only cause of the refusal above.
    EXPECT_EQ(MakeDerived(16, 16, 1, 0, &finer), 0);
}

// Primary and derived views of both channels count towards the same limit. The fifth request
// repeats the arguments of the first derived one, so only the number of views can refuse it. All
// handles must stay in scope, since a released view frees its place.
TEST_F(ChartViewTest, AFifthViewIsRefusedAndFourRemain) {
    tHandle a = MakePrimary(32, 64), b = MakePrimary(32, 64, 1);
    tHandle c, d, e;
    EXPECT_EQ(MakeDerived(16, 16, 2, 0, &c), 0);
    EXPECT_EQ(MakeDerived(16, 16, 2, 0, &d, 1), 0);
    EXPECT_EQ(MakeDerived(16, 16, 2, 0, &e), 1);
    EXPECT_EQ(server.charts.Count(), 4);
    EXPECT_EQ(e.Object(), nullptr);
}

TEST_F(ChartViewTest, ReleasingTheLastHandleTakesTheViewOut) {
    tHandle primary = MakePrimary(32, 64);
    {
        // The handle's scope ends before the second count, and that alone removes the derived
        // view.
        tHandle derived;
        ASSERT_EQ(MakeDerived(16, 16, 2, 0, &derived), 0);
        EXPECT_EQ(server.charts.Count(), 2);
    }
    EXPECT_EQ(server.charts.Count(), 1);
}

TEST_F(ChartViewTest, ADerivedViewOfChannelOneWithAnotherOwnerPairHasNoParent) {
    tHandle primary = MakePrimary(32, 64, 1);
    tSonarChartViewRequest r;
    r.width = 16;
    r.height = 16;
    r.level = 2;
    r.channel = 1;
    // Channel 1 does have a primary view, but its pair is {0, 0} and this one is {0, 7}: both
    // halves must match, or the result is 2.
    r.owner[1] = 7;
    tHandle h;
    EXPECT_EQ(tInterfaceSonar().CreateChartView(r, &h), 2);
    EXPECT_EQ(h.Object(), nullptr);
}

TEST_F(ChartViewTest, ADerivedCanvasHasAMarginAndAPrimaryViewNumberedRecords) {
    tHandle primary = MakePrimary(200, 240);
    tHandle derived;
    ASSERT_EQ(MakeDerived(100, 50, 2, 0, &derived), 0);
    i16 w = 0, h = 0;
    tInterfaceGraphics().GetCanvasSize(&Chart(derived)->Canvas(), &w, &h);
    // 100 columns asked for plus 43, and below it 50 rows plus 25.
    EXPECT_EQ(w, 143);
    EXPECT_EQ(h, 75);
    tSonarChart* p = Chart(primary);
    // A new primary view already has a numbered record for each of its 200 columns, 0 to 199, so
    // the next column to come in is number 200.
    EXPECT_EQ(p->ColumnCounter(), 200);
    EXPECT_EQ(p->EntryAt(0).id, 0u);
    EXPECT_EQ(p->EntryAt(199).id, 199u);
    EXPECT_EQ(p->EntryAt(5).waterTemperature, kNoWaterTemperature);
    EXPECT_EQ(Chart(derived)->ShownPair(), (tChartIdPair{-100, -101})) << "nothing shown until it follows";
}

TEST_F(ChartViewTest, ALevelZeroViewUnderALevelTwoParentCoversFourRowsARow) {
    tHandle primary = MakePrimary(16, 1920);
    tHandle derived;
    ASSERT_EQ(MakeDerived(8, 600, 0, 0, &derived), 0);
    tSonarChart* p = Chart(primary);
    tSonarChart* d = Chart(derived);
    EXPECT_FLOAT_EQ(d->RowScale(), 4 * p->RowScale());
    // 600 rows were asked for, but 1920 parent rows at four to a row give only 480.
    EXPECT_EQ(d->Shape().shownHeight, 480) << "at most the parent's rows / 4";
}

TEST_F(ChartViewTest, ChannelOneCanvasesFollowTheDrawingSwitch) {
    tHandle primary = MakePrimary(16, 64, 1);
    // Reads the flag through a stream attached just for this, as the stream's canvas is what
    // exposes it.
    auto enabled = [&](const tHandle& h) {
        tGraphicStream s;
        s.AttachCanvas(Chart(h)->Canvas());
        return s.Canvas()->Enabled();
    };
    EXPECT_EQ(enabled(primary), 1);
    // An argument of 1 stops drawing on channel 1 canvases and 0 starts it again, as the checks on
    // both sides show.
    server.EnableSecondChannelViews(1);
    EXPECT_EQ(enabled(primary), 0);
    tHandle derived;
    ASSERT_EQ(MakeDerived(8, 16, 2, 0, &derived, 1), 0);
    EXPECT_EQ(enabled(derived), 0) << "a new view of channel 1 takes the switch";
    server.EnableSecondChannelViews(0);
    EXPECT_EQ(enabled(derived), 1);
    EXPECT_EQ(server.views.channelOneDrawing, 1);
}

} // namespace chart_view_create_test
