// The chart rebuild's stream steps: record 94's scale (its value taken within 0..50) for
// each channel, and derived views redrawn in record 12's colours.
#include "stream_fixture.h"

namespace chart_rebuild_test {

using namespace streamtest;

namespace {

struct tScaleCase {
    u16 value;
    u16 scale;
};

} // namespace

TEST_F(ChartStreamServerTest, TheRebuildTakesRecord94sScaleWithin0To50) {
    // 256 - v x 256 / 50; 0 is taken as 1.
    const tScaleCase cases[] = {{0, 256 + 256 * 128 / 32}, {25, 128}, {50, 1}, {80, 1}, {65535, 1}};
    for (const tScaleCase& c : cases) {
        server.record94[0].value[0] = c.value;
        server.record94[1].value[0] = 25;
        server.RebuildChartStreams();
        EXPECT_EQ(server.streams.channel[0].Scale(), c.scale) << "record 94 value " << c.value;
        EXPECT_EQ(server.streams.channel[1].Scale(), 128);
    }
}

TEST_F(ChartStreamServerTest, TheRebuildRedrawsDerivedViewsInTheNewColours) {
    tHandle primary = MakePrimary(40, 240);
    tHandle view;
    ASSERT_EQ(MakeDerived(16, 60, 2, 0, &view), 0);
    for (i32 i = 0; i < 30; ++i) DrawColumn(0, 0, false);
    const std::vector<u8> before = Shown(view);

    tSonarColourTable table = DefaultColourTable();
    table.a[0] = 5;
    server.ApplyColourTable(table);
    server.record94[0].value[0] = 20;
    server.RebuildChartStreams();
    EXPECT_EQ(server.streams.channel[0].ColourTable(), 5);
    const std::vector<u8> after = Shown(view);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, FreshShown(view));
}

} // namespace chart_rebuild_test
