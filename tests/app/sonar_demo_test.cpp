// The whole unit on the virtual clock with the default model (which has the demo
// feature): the built-in scene runs from the start, its readings reach the notice
// subscribers and the data values, the demo sonar log replaces it on request, and
// standby stops and resumes the columns.
#include "tests/support/current_range_record.h"
#include "tests/support/unit_harness.h"
#include "tests/support/emulator_process.h"

#include "services/data/data_catalogue.h"
#include "services/data/data_values.h"
#include "services/data/device_identity.h"
#include "services/demo_mode/demo_mode.h"
#include "services/sonar_log/sonar_log_format.h"
#include "sonar/messages/sonar_messages.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/scene/scene_profile.h"
#include "storage/flash/file_read.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

const tMsgSNNewDepth& Depth(const tNotice& n) { return static_cast<const tMsgSNNewDepth&>(*n.message); }

// The scene's depth of a column, in feet.
f32 SceneDepth(const tSceneProfile& profile, i32 column) {
    return f32(profile.depth[column]) * kSceneRangeEnd / f32(kSceneSamples);
}

// The scene column whose depth is `depth` and whose next ones follow the notices; -1 when
// none fits.
i32 SceneColumnOf(const tSceneProfile& profile, const std::vector<tNotice>& depths) {
    for (i32 start = 0; start < kSceneColumns; ++start) {
        bool fits = true;
        i32 column = start;
        for (size_t i = 0; i < depths.size() && i < 20 && fits; ++i) {
            fits = std::fabs(Depth(depths[i]).depth - SceneDepth(profile, column)) < 1e-3f;
            column = NextSceneColumn(column);
        }
        if (fits) return start;
    }
    return -1;
}

class SonarDemo : public ::testing::Test {
protected:
    void SetUp() override {
        tHarnessOptions options;
        options.seeded = true;
        options.seed = 23;
        ASSERT_TRUE(unit.Boot(options));
        ASSERT_TRUE(unit.SubscribeToSonar());
        unit.ClearNotices();
    }
    void TearDown() override { unit.ShutDown(); }

    // The unit's own depth data value, read on a task.
    tDataValue DepthValue() { return OwnValue(kDataDepth, 0); }
    tDataValue OwnValue(u32 type, u8 modifier) {
        tDataValue v;
        EXPECT_TRUE(unit.RunOnTask([&] {
            GetDataValue(v, DeviceDataIdentWithModifier(type, modifier), kDataAnyDevice);
        }));
        return v;
    }

    tUnitHarness unit;
};

TEST_F(SonarDemo, TheBuiltInSceneFeedsDepthTemperatureAndSensitivity) {
    EXPECT_GE(unit.TraceCount("Sonar replay: built-in scene"), 1u);
    const u32 from = unit.Now();
    ASSERT_TRUE(unit.RunFor(30000));
    const u32 to = unit.Now();

    // One valid depth per 70 ms column, on the scene's profile, column after column.
    const std::vector<tNotice> depths = unit.Notices(kMsgSNPackageId, kMsgSNNewDepth);
    EXPECT_NEAR(double(depths.size()), (to - from) / 70.0, 3.0);
    auto profile = std::make_unique<tSceneProfile>();
    BuildSceneProfile(profile.get());
    i32 column = SceneColumnOf(*profile, depths);
    ASSERT_GE(column, 0) << "the depths follow the scene's profile";
    for (size_t i = 0; i < depths.size(); ++i) {
        SCOPED_TRACE(i);
        const tMsgSNNewDepth& d = Depth(depths[i]);
        ASSERT_EQ(d.valid, 1);
        ASSERT_NEAR(d.depth, SceneDepth(*profile, column), 1e-3f);
        column = NextSceneColumn(column);
        // Ticks come every 50 ms, so columns 70 ms apart arrive 50 or 100 ms apart (the
        // first after the start may wait longer).
        if (i > 1) {
            EXPECT_LE(depths[i].at - depths[i - 1].at, 100u);
        }
    }

    const double meanInterval = double(depths.back().at - depths.front().at) / double(depths.size() - 1);
    EXPECT_NEAR(meanInterval, 70.0, 1.0);

    // Water temperature swings within 9.9..10.1; the other two are not valid.
    const std::vector<tNotice> temperatures = unit.Notices(kMsgSNPackageId, kMsgSNNewTemperature);
    EXPECT_NEAR(double(temperatures.size()), double(depths.size()), 2.0);
    for (const tNotice& n : temperatures) {
        const auto& t = static_cast<const tMsgSNNewTemperature&>(*n.message).temperatures;
        ASSERT_EQ(t.pairs[0].valid, 1);
        ASSERT_GE(t.pairs[0].value, 9.9f);
        ASSERT_LE(t.pairs[0].value, 10.1f);
        ASSERT_EQ(t.pairs[1].valid, 0);
        ASSERT_EQ(t.pairs[2].valid, 0);
    }

    // A sensitivity notice every 50 ms tick.
    const std::vector<tNotice> sensitivities = unit.Notices(kMsgSNPackageId, kMsgSNNewSensitivity);
    EXPECT_NEAR(double(sensitivities.size()), (to - from) / 50.0, 2.0);
    for (size_t i = 1; i < sensitivities.size(); ++i) EXPECT_EQ(sensitivities[i].at - sensitivities[i - 1].at, 50u);

    // Range cells of full rows come with the columns; the column after each change of
    // the automatic range, taken with the old range, is dropped.
    const std::vector<tNotice> cells = unit.Notices(kMsgSNPackageId, kMsgSNRangeCellUpdate);
    int rangeChanges = 0;
    for (size_t i = 1; i < cells.size(); ++i) {
        rangeChanges += static_cast<const tMsgSNRangeCellUpdate&>(*cells[i].message).rangeEnd !=
                        static_cast<const tMsgSNRangeCellUpdate&>(*cells[i - 1].message).rangeEnd;
    }
    EXPECT_NEAR(double(cells.size()), double(depths.size()), 2.0 + rangeChanges);
    if (!cells.empty()) {
        EXPECT_EQ(static_cast<const tMsgSNRangeCellUpdate&>(*cells.back().message).sampleCount, 1920);
    }

    // The depth data value is the latest depth.
    const tDataValue value = DepthValue();
    EXPECT_TRUE(value.IsValid());
    ASSERT_FALSE(depths.empty());
    EXPECT_FLOAT_EQ(f32(value.value), Depth(depths.back()).depth);
}

TEST_F(SonarDemo, TheDemoLogReplacesTheScene) {
    // The demo map built beside the emulator, found by the demo device at the next start.
    const std::string map = "BackGroundMap16BB.sp0";
    const std::filesystem::path built = std::filesystem::path(fftest::EmulatorPath()).parent_path() / map;
    ASSERT_TRUE(std::filesystem::exists(built)) << built;
    std::filesystem::copy_file(built, unit.Folder() + "/" + map);
    ASSERT_TRUE(unit.Restart());
    ASSERT_TRUE(unit.SubscribeToSonar());
    ASSERT_TRUE(unit.RunFor(1000));
    // The log's depths, record by record.
    std::vector<tSonarLogRecord> records;
    u32 file = kNoDemoLogFile;
    ASSERT_TRUE(unit.RunOnTask([&] {
        file = FindDemoSonarLog();
        tFileRead in;
        if (file == kNoDemoLogFile || in.Open(file, false) != 1) return;
        tSonarLogHeader h;
        if (!ReadSonarLogHeader(in, in.Length(), h)) return;
        for (i32 i = 0; i < h.recordCount; ++i) {
            in.Seek(h.dataStart + i * i32(h.recordSize));
            tSonarLogRecord r;
            if (!ReadSonarLogRecord(in, r)) break;
            records.push_back(r);
        }
    }));
    ASSERT_NE(file, kNoDemoLogFile);
    ASSERT_GT(records.size(), 20u);

    ASSERT_TRUE(unit.RunOnTask([&] { tInterfaceSonar::SetSimulation(1, file, 1); }));
    EXPECT_GE(unit.TraceCount("Sonar replay: "), 2u);
    unit.ClearNotices();
    ASSERT_TRUE(unit.RunFor(2000));
    const std::vector<tNotice> depths = unit.Notices(kMsgSNPackageId, kMsgSNNewDepth);
    ASSERT_GE(depths.size(), 20u);
    // The log's valid depths in order, from its first record on.
    size_t record = 0;
    for (const tNotice& n : depths) {
        SCOPED_TRACE(record);
        ASSERT_LT(record, records.size());
        const tSonarLogRecord& r = records[record++];
        const tMsgSNNewDepth& d = Depth(n);
        if (r.depthValid && r.depth >= 0.001f) {
            EXPECT_EQ(d.valid, 1);
            EXPECT_EQ(d.depth, r.depth);
        } else {
            EXPECT_EQ(d.valid, 0);
        }
    }
}

TEST_F(SonarDemo, StandbyStopsAndResumesTheColumns) {
    ASSERT_TRUE(unit.RunFor(500));
    ASSERT_TRUE(unit.RunOnTask([] { tInterfaceSonar().SetStandbyMode(1); }));
    ASSERT_TRUE(unit.RunFor(200)); // a column on its way may still come
    unit.ClearNotices();
    ASSERT_TRUE(unit.RunFor(2000));
    EXPECT_TRUE(unit.Notices(kMsgSNPackageId, kMsgSNNewDepth).empty());

    ASSERT_TRUE(unit.RunOnTask([] { tInterfaceSonar().SetStandbyMode(0); }));
    ASSERT_TRUE(unit.RunFor(1400));
    const std::vector<tNotice> depths = unit.Notices(kMsgSNPackageId, kMsgSNNewDepth);
    EXPECT_NEAR(double(depths.size()), 1400 / 70.0, 2.0);
}

// "Stop sonar" (the chart's MENU, fourth row down, ENTER) stops the readings with the
// chart: no valid depth or temperature reaches the subscribers, the depth and water
// temperature read as not valid at once, and the automatic range keeps the frozen
// picture's range and its pixels while the scene's depth runs on (55 -> 19 -> 54 ft,
// several range changes in 30 s). Ticked again, the readings come back.
TEST_F(SonarDemo, StopSonarStopsTheReadingsAndTheAutomaticRange) {
    auto toggleStopSonar = [&] {
        for (const char* key : {"MENU", "DOWN", "DOWN", "DOWN", "DOWN", "ENTER", "EXIT"}) ASSERT_TRUE(unit.Click(key));
    };
    auto record7 = [&] { return CurrentRecord7(unit); };
    ASSERT_TRUE(unit.RunFor(5000));
    ASSERT_TRUE(DepthValue().IsValid());
    ASSERT_TRUE(OwnValue(kDataTemperature, kTemperatureWater).IsValid());
    ASSERT_NE(record7().flag, 0) << "auto range";

    toggleStopSonar();
    const tSonarRecord7 stopped = record7();
    ASSERT_EQ(stopped.sonarOn, 0);
    EXPECT_FALSE(DepthValue().IsValid());
    EXPECT_FALSE(OwnValue(kDataTemperature, kTemperatureWater).IsValid());
    const int primary = unit.PrimaryChartView(0);
    ASSERT_GE(primary, 0);
    const tGoldenPicture frozen = unit.ChartViewPicture(primary);
    unit.ClearNotices();

    ASSERT_TRUE(unit.RunFor(30000));
    int validReadings = 0;
    for (const tNotice& n : unit.Notices(kMsgSNPackageId, kMsgSNNewDepth)) validReadings += Depth(n).valid;
    for (const tNotice& n : unit.Notices(kMsgSNPackageId, kMsgSNNewTemperature))
        validReadings += static_cast<const tMsgSNNewTemperature&>(*n.message).temperatures.pairs[0].valid;
    EXPECT_EQ(validReadings, 0);
    EXPECT_FALSE(DepthValue().IsValid());
    EXPECT_FALSE(OwnValue(kDataTemperature, kTemperatureWater).IsValid());
    EXPECT_EQ(record7().rangeEnd, stopped.rangeEnd);
    EXPECT_TRUE(unit.ChartViewPicture(primary).rgb == frozen.rgb) << "the stopped chart was redrawn";

    toggleStopSonar();
    ASSERT_EQ(record7().sonarOn, 1);
    ASSERT_TRUE(unit.RunFor(1000));
    EXPECT_TRUE(DepthValue().IsValid());
    EXPECT_TRUE(OwnValue(kDataTemperature, kTemperatureWater).IsValid());
}

} // namespace
