// The built-in scene end to end into the chart views, on the virtual clock with the
// default model and a seeded generator: a derived view of channel 0 drawn to the newest
// column (golden demo_chart), the automatic range following the depth along the feet
// ladder with a redraw event per chart update, a recorded sonar log that replays the
// recorded depths, and two runs that give the same pictures and notices.
#include "tests/support/current_range_record.h"
#include "tests/support/unit_harness.h"

#include "kernel/mutex.h"
#include "services/event_generator/event_generator_server.h"
#include "services/event_generator/event_listener.h"
#include "services/event_generator/package_event_generator.h"
#include "services/sonar_log/sonar_log_format.h"
#include "services/sonar_log/sonar_log_recorder.h"
#include "sonar/messages/sonar_messages.h"
#include "sonar/range/range_scales.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/server/sonar_server.h"
#include "sonar/source/sonar_source.h"
#include "storage/flash/file_read.h"
#include "storage/flash/slot_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

namespace {

constexpr u32 kSeed = 24;
constexpr u16 kViewSize = 480;

const tMsgSNNewDepth& DepthOf(const tNotice& n) { return static_cast<const tMsgSNNewDepth&>(*n.message); }
const tMsgSNRangeCellUpdate& CellsOf(const tNotice& n) { return static_cast<const tMsgSNRangeCellUpdate&>(*n.message); }

// A window that counts the chart update events (3 and 4) the EventGenerator broadcasts.
class ChartEventCounter final : public tEventListener {
public:
    const u32* ListenedEvents(i16* count) const override {
        *count = 2;
        return kEvents;
    }
    void HandleCommandLocked(u32 eventId) override { ++(eventId == kEventChartUpdate ? threes : fours); }
    void RetainListener() override {}
    void ReleaseListener() override {}

    std::atomic<u32> threes{0};
    std::atomic<u32> fours{0};

private:
    static constexpr u32 kEvents[2] = {kEventChartUpdate, kEventChartUpdateBusy};
};

class SonarDemoChart : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(BootSeeded()); }
    void TearDown() override {
        // Before the shut-down, whose fresh globals (kept to the end of the program)
        // would otherwise make the folder card again.
        if (slotsSet_) SetSlotSpecOverride(nullptr);
        unit.ShutDown();
    }

    ::testing::AssertionResult BootSeeded() {
        tHarnessOptions options;
        options.seeded = true;
        options.seed = kSeed;
        return unit.Boot(options);
    }

    // Record 7 of the preset: range 0..end feet, auto range on or off.
    void SetRange(f32 end, u8 autoRange) {
        ASSERT_TRUE(ChangeCurrentRecord7(unit, [&](tSonarRecord7& r) {
            r.rangeStart = 0;
            r.rangeEnd = end;
            r.flag = autoRange;
        }));
    }

    // A derived view of channel 0 over the source's primary view.
    int MakeDerivedView(u16 level) {
        tSonarChartViewRequest request;
        request.width = kViewSize;
        request.height = kViewSize;
        request.level = level;
        request.channel = 0;
        int view = -1;
        EXPECT_EQ(unit.MakeChartView(request, &view), 0);
        return view;
    }

    u8 Background() {
        u8 colour = 0;
        EXPECT_TRUE(unit.RunOnTask([&] {
            tMutexGuard hold(SonarServer().Mutex());
            colour = SonarServer().ChannelBackground(0);
        }));
        return colour;
    }

    // The 60 s demo chart: range 0..60 ft, auto range off, a 480 × 480 derived view of
    // channel 0 at level 0.
    void RunDemoChart(tGoldenPicture* picture, std::vector<tChartViewEntry>* records, i32* drawnNewest) {
        SetRange(60, 0);
        const int view = MakeDerivedView(0);
        ASSERT_GE(view, 0);
        ASSERT_TRUE(unit.RunFor(60000));
        *picture = unit.ChartViewPicture(view);
        *records = unit.ChartColumnRecords(view);
        *drawnNewest = unit.ChartViewPairs(view).second.second;
    }

    tUnitHarness unit;
    bool slotsSet_ = false;
};

u8 Pixel(const tGoldenPicture& p, int x, int y) { return p.rgb[(size_t(y) * size_t(p.width) + size_t(x)) * 3]; }

// The top rows of the runs of at least `length` non-background pixels of a column.
std::vector<int> LongRunTops(const tGoldenPicture& p, int x, u8 background, int length) {
    std::vector<int> tops;
    int start = -1;
    for (int y = 0; y <= p.height; ++y) {
        const bool echo = y < p.height && Pixel(p, x, y) != background;
        if (echo && start < 0) start = y;
        if (!echo && start >= 0) {
            if (y - start >= length) tops.push_back(start);
            start = -1;
        }
    }
    return tops;
}

TEST_F(SonarDemoChart, GoldenDemoChart) {
    tGoldenPicture picture;
    std::vector<tChartViewEntry> records;
    i32 newest = -1;
    RunDemoChart(&picture, &records, &newest);
    ASSERT_EQ(picture.width, kViewSize);
    ASSERT_EQ(picture.height, kViewSize);
    ASSERT_GE(records.size(), size_t(kViewSize));

    // At least 8 palette indexes.
    std::set<u8> indexes;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) indexes.insert(Pixel(picture, x, y));
    }
    EXPECT_GE(indexes.size(), 8u);

    // The bottom echo starts a long run of a column (the scene's second echo, at twice the
    // depth, may be longer), at the record's bottom row / 4 (a level-0 view row covers four
    // sample rows). Column x of the view shows the column numbered 479 - x before the
    // newest one drawn.
    std::map<u32, tChartViewEntry> byId;
    for (const tChartViewEntry& r : records) byId[r.id] = r;
    const u8 background = Background();
    constexpr int kLongRun = 12;
    // The depth finder's depth is the mean of its bottom candidate's last 8 echoes, so on
    // the scene's slopes the recorded bottom trails the drawn echo by a few columns: the
    // echo is near when the bottom row of its column's record or of one of the records
    // of the next 8 columns is.
    int near = 0;
    for (int x = 0; x < kViewSize; ++x) {
        const std::vector<int> tops = LongRunTops(picture, x, background, kLongRun);
        bool close = false;
        for (int lag = 0; lag <= 8 && !close; ++lag) {
            const auto found = byId.find(u32(newest - (kViewSize - 1) + x + lag));
            if (found == byId.end()) continue;
            const tChartViewEntry& r = found->second;
            const int bottom = (r.bottomRow == 0 ? kSonarDisplayRows : r.bottomRow) / 4;
            for (int top : tops) close = close || std::abs(top - bottom) <= 8;
        }
        near += close;
    }
    EXPECT_GE(near, kViewSize * 9 / 10);
    EXPECT_TRUE(CompareWithGolden(tGoldenPlace{}, "demo_chart", picture));
}

TEST_F(SonarDemoChart, AutoRangeFollowsTheDepthAlongTheFeetLadder) {
    ChartEventCounter events;
    ASSERT_TRUE(unit.RunOnTask([&] { EventGenerator().AddListener(&events); }));
    ASSERT_TRUE(unit.SubscribeToSonar());
    unit.ClearNotices();
    ASSERT_TRUE(unit.RunFor(60000));
    ASSERT_TRUE(unit.RunOnTask([&] { EventGenerator().RemoveListener(&events); }));

    // Notices arrive at the probe in order: each column's depth before its range cells.
    std::set<i32> ladder(SonarRangeTable[kRangeUnitFeet], SonarRangeTable[kRangeUnitFeet] + kRangeLadderSize);
    f32 depth = -1;
    f32 range = -1;
    int changes = 0;
    size_t columns = 0;
    for (const tNotice& n : unit.Notices()) {
        if (n.package != kMsgSNPackageId) continue;
        if (n.id == kMsgSNNewDepth && DepthOf(n).valid) depth = DepthOf(n).depth;
        if (n.id != kMsgSNRangeCellUpdate || CellsOf(n).channelIndex != 0) continue;
        ++columns;
        const f32 end = CellsOf(n).rangeEnd;
        EXPECT_EQ(CellsOf(n).rangeStart, 0.0f);
        if (range >= 0 && end != range) {
            ++changes;
            SCOPED_TRACE(changes);
            EXPECT_EQ(ladder.count(i32(end)), 1u) << end;
            EXPECT_EQ(f32(i32(end)), end);
            EXPECT_LE(depth, 0.92f * end) << "from the column after the change on";
        }
        range = end;
    }
    EXPECT_GE(changes, 4);
    ASSERT_GT(columns, 0u);
    // Each of the source's two primary views brings one chart update per column.
    const u32 told = events.threes + events.fours;
    EXPECT_NEAR(double(told), 2.0 * double(columns), 4.0);
}

// The recorder writes 30 s of the demo to a host folder card; the log replays its depths.
TEST_F(SonarDemoChart, ARecordedLogReplaysTheRecordedDepths) {
    // A host folder beside the executable serves as the card in slot 1 (B:).
    SetSlotSpecOverride("demo,folder:2");
    slotsSet_ = true;
    std::filesystem::create_directories(unit.Folder() + "/Maps2");
    ASSERT_TRUE(unit.Restart());
    ASSERT_TRUE(unit.SubscribeToSonar());
    ASSERT_TRUE(unit.RunFor(500));
    unit.ClearNotices();

    tSonarLogSource on;
    on.on = 1;
    on.name = tString("B:\\DEMO.SLG");
    ASSERT_TRUE(unit.RunOnTask([&] { tPackageEventGenerator::SetSonarLogSource(on); }));
    ASSERT_TRUE(unit.RunFor(30000));
    tSonarLogSource off = on;
    off.on = 0;
    ASSERT_TRUE(unit.RunOnTask([&] { tPackageEventGenerator::SetSonarLogSource(off); }));
    std::vector<f32> noticed;
    for (const tNotice& n : unit.Notices(kMsgSNPackageId, kMsgSNNewDepth)) {
        if (DepthOf(n).valid) noticed.push_back(DepthOf(n).depth);
    }

    // The log holds the demo's depths, in order.
    u32 file = 0xFFFFFFFF;
    std::vector<tSonarLogRecord> records;
    ASSERT_TRUE(unit.RunOnTask([&] {
        file = SonarLogRecorder().FileId();
        tFileRead in;
        if (in.Open(file, false) != 1) return;
        tSonarLogHeader h;
        if (!ReadSonarLogHeader(in, in.Length(), h)) return;
        for (i32 i = 0; i < h.recordCount; ++i) {
            in.Seek(h.dataStart + i * i32(h.recordSize));
            tSonarLogRecord r;
            if (!ReadSonarLogRecord(in, r)) break;
            records.push_back(r);
        }
    }));
    EXPECT_EQ(unit.TraceCount("Sonar log stopped (write failed)"), 0u);
    ASSERT_GE(records.size(), size_t(30000 / 70 - 10));
    size_t at = 0;
    for (const tSonarLogRecord& r : records) {
        if (!r.depthValid) continue;
        while (at < noticed.size() && noticed[at] != r.depth) ++at;
        ASSERT_LT(at, noticed.size()) << "a recorded depth the demo did not notice: " << r.depth;
    }

    // Replayed, it gives the recorded depths record by record.
    ASSERT_TRUE(unit.RunOnTask([&] { tInterfaceSonar::SetSimulation(1, file, 1); }));
    unit.ClearNotices();
    ASSERT_TRUE(unit.RunFor(3000));
    const std::vector<tNotice> replayed = unit.Notices(kMsgSNPackageId, kMsgSNNewDepth);
    ASSERT_GE(replayed.size(), 30u);
    for (size_t i = 0; i < replayed.size() && i < records.size(); ++i) {
        SCOPED_TRACE(i);
        const tSonarLogRecord& r = records[i];
        if (r.depthValid && r.depth >= 0.001f) {
            EXPECT_EQ(DepthOf(replayed[i]).valid, 1);
            EXPECT_EQ(DepthOf(replayed[i]).depth, r.depth);
        } else {
            EXPECT_EQ(DepthOf(replayed[i]).valid, 0);
        }
    }
}

TEST_F(SonarDemoChart, TwoRunsGiveTheSameChartsAndNotices) {
    struct tRun {
        tGoldenPicture picture;
        tGoldenPicture primary;
        std::vector<f32> depths;
    };
    tRun runs[2];
    for (tRun& run : runs) {
        ASSERT_TRUE(BootSeeded());
        ASSERT_TRUE(unit.SubscribeToSonar());
        SetRange(60, 0);
        const int view = MakeDerivedView(1);
        const int primary = unit.PrimaryChartView(0);
        ASSERT_GE(view, 0);
        ASSERT_GE(primary, 0);
        ASSERT_TRUE(unit.RunFor(20000));
        run.picture = unit.ChartViewPicture(view);
        run.primary = unit.ChartViewPicture(primary);
        for (const tNotice& n : unit.Notices(kMsgSNPackageId, kMsgSNNewDepth)) run.depths.push_back(DepthOf(n).depth);
        unit.ShutDown();
    }
    ASSERT_GT(runs[0].depths.size(), 200u);
    EXPECT_EQ(runs[0].depths, runs[1].depths);
    EXPECT_GT(runs[0].picture.width, 0);
    EXPECT_TRUE(runs[0].picture.rgb == runs[1].picture.rgb) << "derived views differ";
    EXPECT_EQ(runs[0].primary.width, kSonarPrimaryViewColumns);
    EXPECT_TRUE(runs[0].primary.rgb == runs[1].primary.rgb) << "primary views differ";
}

} // namespace
