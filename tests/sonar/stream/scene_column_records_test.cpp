// The built-in scene through the Sonar task into a primary view: each column's record
// carries the water temperature and the depth that came with the column, as the chart
// window's temperature graph and cursor read them.
#include "tests/sonar/package/sonar_package_fixture.h"

#include "graphics/graphics_globals.h"
#include "sonar/replay/sonar_replay.h"

#include <cmath>
#include <vector>

namespace scene_column_records_test {

using namespace sonartest;

namespace {

// Plays the built-in scene in simulation into a 960-wide primary view and a smaller second view,
// then checks what was stored with the columns. The primary view's entries are read directly under
// the server's mutex, the second view's through the interface calls. The two readings are compared
// with each other and with the last depth notice the run published.
class SceneColumnRecords : public SonarTaskTest {
protected:
    void SetUp() override {
        BuildGraphicsGlobals(); // the views' canvases
        SonarTaskTest::SetUp();
    }
};

TEST_F(SceneColumnRecords, CarryTheWaterTemperatureAndTheDepthOfTheirColumn) {
    StartSonar();
    tHandle primary;
    tHandle view;
    OnTask([&] {
        tInterfaceSonar sonar;
        tSonarChartViewRequest r;
        r.width = 960;
        r.height = 240;
        r.level = 2;
        r.primary = 1;
        EXPECT_EQ(sonar.CreateChartView(r, &primary), 0);
        tSonarChartViewRequest d;
        d.width = 100;
        d.height = 60;
        d.level = 2;
        EXPECT_EQ(sonar.CreateChartView(d, &view), 0);
        sonar.AddDepthClient(1, Probe());
        // Started last, so both views exist before the scene's first column and can collect the
        // same columns.
        tInterfaceSonar::SetSimulation(1, kReplayBuiltInScene, 1);
    });
    RunFor(3000);

    f32 lastDepth = -1;
    for (const tMessageRef<>& m : TakeNotices())
        if (m->messageId == kMsgSNNewDepth) lastDepth = static_cast<const tMsgSNNewDepth*>(m.Get())->depth;
    u32 filled = 0;
    // With no filled column these start values would pass both temperature checks below, so the
    // check on the filled count is what catches an empty run.
    f32 coldest = 1000, warmest = -1000;
    u32 withDepth = 0;
    tChartColumnValue newest;
    std::vector<f32> temperatures(960, 0.0f);
    i32 read = 0;
    OnTask([&] {
        tSonarServer& s = SonarServer();
        {
            // The inner braces end this lock before the interface calls that follow.
            tMutexGuard hold(s.Mutex());
            const tSonarChart* p = s.ResolveChart(primary);
            for (i32 i = 0; p && i < p->Size(); ++i) {
                const tChartViewEntry& e = p->EntryAt(i);
                if (e.id < 960) continue; // not filled by a column
                ++filled;
                coldest = std::min(coldest, e.waterTemperature);
                warmest = std::max(warmest, e.waterTemperature);
                withDepth += e.valueByte == 1 && e.value > 0.0f && e.value < 64.0f ? 1 : 0;
            }
        }
        tInterfaceSonar sonar;
        sonar.QueryChartView(view, 0, &newest);
        read = sonar.ReadChartTemperatures(view, temperatures.data(), 960);
        primary.Release();
        view.Release();
    });
    // 3000 ms at 70 ms a column gives about 42, so 30 leaves room for a slow start.
    EXPECT_GE(filled, 30u) << "about one column each 70 ms";
    EXPECT_GE(coldest, 9.9f);
    EXPECT_LE(warmest, 10.1f);
    EXPECT_EQ(withDepth, filled) << "the scene shows its bottom in every column";
    EXPECT_EQ(newest.valueByte, 1);
    EXPECT_EQ(newest.value, lastDepth) << "the newest column's depth is the depth last published";
    EXPECT_GE(newest.waterTemperature, 9.9f);
    ASSERT_EQ(read, 960);
    EXPECT_EQ(temperatures[0], newest.waterTemperature);
    // Index 0 is the newest column. The count comes from the primary view but indexes the second
    // view's temperatures, so both must have taken equally many columns.
    EXPECT_EQ(temperatures[filled - 1] >= 9.9f, true) << "the oldest filled column";
    EXPECT_EQ(temperatures[filled], kNoWaterTemperature) << "columns no column filled have none";
}

} // namespace

} // namespace scene_column_records_test
