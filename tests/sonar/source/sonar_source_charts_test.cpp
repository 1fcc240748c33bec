// The sonar source's chart side: the windows' redraw event per chart update, and the
// automatic range that moves record 7's range end along the ladder of the depth unit.
#include "sonar/source/sonar_source.h"

#include "host/identity/model.h"
#include "kernel/heap.h"
#include "kernel/mailbox.h"
#include "kernel/mailbox_registry.h"
#include "kernel/scheduler.h"
#include "kernel/virtual_clock.h"
#include "lib/settings/units.h"
#include "services/data/data_values.h"
#include "services/event_generator/event_generator_server.h"
#include "services/event_generator/event_listener.h"
#include "services/services_globals.h"
#include "services/sonar_log/sonar_log_recorder.h"
#include "sonar/range/auto_range.h"
#include "sonar/records/interface_sonar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// A window that listens to the chart and range events.
class EventLog final : public tEventListener {
public:
    // The count must match the length of kEvents: a larger one would make the caller read past the
    // table, a smaller one would leave events unheard.
    const u32* ListenedEvents(i16* count) const override {
        *count = 4;
        return kEvents;
    }
    // Keeps the ids in order of arrival. The tests read them straight after OnNotice returns, so
    // they rely on the broadcast being delivered within that call.
    void HandleCommandLocked(u32 eventId) override { events.push_back(eventId); }
    // Nothing is counted, because the log is a member of the fixture and lives exactly as long as
    // it does.
    void RetainListener() override {}
    void ReleaseListener() override {}

    std::vector<u32> events;

private:
    static constexpr u32 kEvents[4] = {kEventChartUpdate, kEventChartUpdateBusy, kEventRangeChanged,
                                      kEventSensitivityChanged};
};

// Builds the servers without running the kernel and feeds notices to the source by direct call, so
// that every effect can be checked on the next line.
class SonarSourceChartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        KernelResetForTests(); // direct calls: no kernel runs in these tests
        UseVirtualClock();
        SelectProductModel();
        BuildDataValues();
        ClearDataValues();
        BuildEventGeneratorServer();
        EventGenerator().Reset();
        BuildSonarLogRecorder();
        BuildSonarSource();
        SonarSource().Reset();
        // Registered by address after the event generator's Reset. TearDown must remove it again
        // before log_ is destroyed.
        EventGenerator().AddListener(&log_);
        // SetRange and Range work on record 7 of this preset, so it has to be known before a test
        // calls either.
        tInterfaceSonar::GetRecord108(&preset_);
        // Starts from the default units. TearDown saves them again, so the unit of a test's last
        // case does not carry over into the next test.
        SaveUnitsSettings(UnitsSettings{});
    }
    void TearDown() override {
        EventGenerator().RemoveListener(&log_);
        EventGenerator().Reset();
        SonarSource().Reset();
        SaveUnitsSettings(UnitsSettings{});
        ClearDataValues();
        VirtualClockResetForTests();
    }

    void SetRange(u8 autoRange, f32 start, f32 end) {
        tSonarRecord7 r;
        // Reads the stored record first, so that fields other than the flag and the two range ends
        // keep their values.
        tInterfaceSonar::GetRecord7(preset_, &r);
        r.flag = autoRange;
        r.rangeStart = start;
        r.rangeEnd = end;
        tInterfaceSonar::SetRecord7(preset_, r, 0);
    }
    tSonarRecord7 Range() {
        tSonarRecord7 r;
        tInterfaceSonar::GetRecord7(preset_, &r);
        return r;
    }
    void SetDepthUnit(i32 unit) {
        UnitsSettings u;
        u.choice[kUnitsDepth] = unit;
        SaveUnitsSettings(u);
    }
    void Depth(f32 feet, u8 valid = 1) {
        tMessageRef<tMsgSNNewDepth> m;
        // The empty second reading stands for no alternate depth. A failed ASSERT here leaves only
        // this helper, and the calling test goes on.
        ASSERT_TRUE(NewMessage(m, kSonarSourceNoticeCode, tSonarReading{feet, valid}, tSonarReading{}, 0u, 1u));
        SonarSource().OnNotice(*m);
    }
    void ChartUpdate() {
        tMessageRef<tMsgSNChartUpdate> m;
        ASSERT_TRUE(NewMessage(m, kSonarSourceNoticeCode));
        SonarSource().OnNotice(*m);
    }

    EventLog log_;
    u32 preset_ = 0;
};

TEST_F(SonarSourceChartsTest, ChartUpdateBroadcastsEvent3AndEveryOtherOne4WhileTheMailboxIsBusy) {
    // Nothing takes messages from this mailbox by itself, so its backlog is exactly what the test
    // posts and polls.
    tMailbox box;
    EventGenerator().SetMailbox(box.Id());
    for (int i = 0; i < 3; ++i) ChartUpdate();
    EXPECT_EQ(log_.events, (std::vector<u32>{3, 3, 3}));

    // 40 messages waiting: 4 after every 3.
    for (u32 i = 0; i < kChartUpdateBusyBacklog; ++i) {
        tMessageRef<> m;
        ASSERT_TRUE(NewMessage(m, u32(99), u16(1), u32(sizeof(tMessage))));
        ASSERT_EQ(tMailboxRegistry::Post(box.Id(), m, 0), 0);
    }
    log_.events.clear();
    for (int i = 0; i < 5; ++i) ChartUpdate();
    // The source looks at the event it sent last: the run above ended with 3, so the first busy
    // update sends 4, the next one 3, and so on.
    EXPECT_EQ(log_.events, (std::vector<u32>{4, 3, 4, 3, 4}));

    // One taken (39 waiting): 3 again.
    tMessageRef<> taken;
    // Taking a single message brings the backlog one below kChartUpdateBusyBacklog, which pins the
    // limit as inclusive.
    ASSERT_EQ(box.Poll(taken), 0);
    log_.events.clear();
    for (int i = 0; i < 2; ++i) ChartUpdate();
    EXPECT_EQ(log_.events, (std::vector<u32>{3, 3}));
    // Detaches the mailbox before it goes out of scope, since the event generator holds its id.
    EventGenerator().SetMailbox(kNoMailbox);
}

TEST_F(SonarSourceChartsTest, ReleasedItFeedsNoReadingOrChartUpdateUntilReset) {
    tMailbox box;
    EventGenerator().SetMailbox(box.Id());
    Depth(12.0f);
    // A depth may also move the automatic range and log an event, so the log is emptied before the
    // chart update is checked.
    log_.events.clear();
    ChartUpdate();
    // Shows that updates get through before the release; otherwise the empty log further down
    // would prove nothing.
    ASSERT_EQ(log_.events, (std::vector<u32>{3}));
    ReleaseSonarSources();
    EXPECT_TRUE(SonarSource().Released());
    log_.events.clear();
    Depth(30.0f);
    ChartUpdate();
    EXPECT_TRUE(log_.events.empty());
    // The 30 ft sent after the release was ignored, so the reading is still the 12 ft from before
    // it.
    EXPECT_FLOAT_EQ(SonarSource().Readings().depth.value, 12.0f);
    SonarSource().Reset();
    EXPECT_FALSE(SonarSource().Released());
    Depth(11.0f);
    EXPECT_FLOAT_EQ(SonarSource().Readings().depth.value, 11.0f);
    log_.events.clear();
    ChartUpdate();
    EXPECT_EQ(log_.events, (std::vector<u32>{3}));
    EventGenerator().SetMailbox(kNoMailbox);
}

// Each case writes its own range and unit, sends one depth, then checks the stored range and
// whether an event told of a change.
TEST_F(SonarSourceChartsTest, AutomaticRangeFollowsTheDepthInTheUsersUnit) {
    struct tCase {
        const char* name;
        u8 autoRange;
        f32 start;
        f32 end;
        i32 unit;
        f32 depth;
        u8 valid;
        f32 expectedEnd;
    };
    // An expectedEnd equal to end means that the range must stay. In the first case 95 ft lies
    // past 92 ft, 92 % of 100, so the end moves up to 120. In the metres case the 25 m step is
    // stored back in feet, about 82.02.
    const tCase cases[] = {
        {"deeper than 92 %", 1, 0, 100, kDepthFeet, 95, 1, 120},
        {"inside the window", 1, 0, 100, kDepthFeet, 70, 1, 100},
        {"shallow: steps down", 1, 0, 100, kDepthFeet, 20, 1, 30},
        {"auto range off", 0, 0, 100, kDepthFeet, 95, 1, 100},
        {"range not from the surface", 1, 10, 100, kDepthFeet, 95, 1, 100},
        {"depth not valid", 1, 0, 100, kDepthFeet, 95, 0, 100},
        {"off the ladder", 1, 0, 90, kDepthFeet, 70, 1, 100},
        {"at the top", 1, 0, 10000, kDepthFeet, 9500, 1, 10000},
        // 100 ft is 30.48 m (not whole): 40 m, down to 25 m for 15.24 m.
        {"metres", 1, 0, 100, kDepthMetres, 50, 1, f32(25 / 0.3048)},
        // 60 ft is 10 fathoms; 59 ft is 9.83 fathoms: 15 fathoms.
        {"fathoms", 1, 0, 60, kDepthFathoms, 59, 1, 90},
        {"fathoms in the window", 1, 0, 60, kDepthFathoms, 50, 1, 60},
        {"unknown unit is feet", 1, 0, 100, 7, 95, 1, 120},
        {"negative unit is feet", 1, 0, 100, -1, 95, 1, 120},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetRange(c.autoRange, c.start, c.end);
        SetDepthUnit(c.unit);
        // Cleared after the settings are written, so that only events caused by the depth notice
        // are counted.
        log_.events.clear();
        Depth(c.depth, c.valid);
        const tSonarRecord7 r = Range();
        EXPECT_FLOAT_EQ(r.rangeEnd, c.expectedEnd);
        EXPECT_EQ(r.rangeStart, c.start);
        EXPECT_EQ(r.flag, c.autoRange);
        // The expected event follows from the record itself: an end that moved must come with
        // exactly one range event, and an unmoved one with none. The exact comparison works
        // because an unchanged end is read back just as it was written.
        const bool changed = r.rangeEnd != c.end;
        EXPECT_EQ(log_.events, changed ? std::vector<u32>{kEventRangeChanged} : std::vector<u32>{});
    }
}

// The range is the transducer's: a keel offset that puts the depth below the surface
// past the window's 92 % leaves it where the depth below the transducer keeps it.
TEST_F(SonarSourceChartsTest, AutomaticRangeFollowsTheDepthBelowTheTransducer) {
    SetRange(1, 0, 100);
    // With a keel offset of 25, a depth of 70 lies 95 ft below the surface. That would pass the 92
    // ft limit if the surface depth were used.
    SonarSource().SetInstallation(tSonarInstallation{25.0f, 0, 0});
    Depth(70);
    EXPECT_FLOAT_EQ(Range().rangeEnd, 100);
    Depth(95);
    EXPECT_FLOAT_EQ(Range().rangeEnd, 120);
}

// The choice itself, from a depth and an end in feet.
TEST_F(SonarSourceChartsTest, ASensitivityNoticeBroadcastsEvent7OnlyWhenAValueChanged) {
    tSonarSensitivities s;
    // Fills channel 0 with 30, 31, 32 and channel 1 with 40, 41, 42, so all six values differ.
    for (u32 c = 0; c < 2; ++c)
        for (u32 v = 0; v < 3; ++v) s.values[c][v] = u16(30 + c * 10 + v);
    // Captures s by reference, so each call sends a new message with whatever values s holds at
    // that moment.
    auto notice = [&] {
        tMessageRef<tMsgSNNewSensitivity> m;
        ASSERT_TRUE(NewMessage(m, kSonarSourceNoticeCode, s));
        SonarSource().OnNotice(*m);
    };
    notice();
    EXPECT_EQ(log_.events, std::vector<u32>{kEventSensitivityChanged});
    notice(); // the same values again
    EXPECT_EQ(log_.events.size(), 1u);
    // Changes one value of the six, which must be enough for another broadcast.
    s.values[1][2] = 99;
    notice();
    EXPECT_EQ(log_.events, (std::vector<u32>{kEventSensitivityChanged, kEventSensitivityChanged}));
}

TEST(AutoRange, NextEndInFeet) {
    constexpr f32 kNaN = std::numeric_limits<f32>::quiet_NaN();
    constexpr f32 kInf = std::numeric_limits<f32>::infinity();
    struct tCase {
        f32 end;
        f32 depth;
        u32 unit;
        bool changes;
        f32 next;
    };
    // Unit 0 is feet, 2 is metres, and 3 gives the same result as feet. For the 60 m end, 150 ft
    // is 45.7 m and stays inside the window, while 190 ft is 57.9 m, past 92 % (55.2 m), so the
    // end goes to 80 m. Ends or depths that are not finite change nothing.
    const tCase cases[] = {
        {100, 95, 0, true, 120},
        {100, 70, 0, false, 0},
        {30, 17, 0, false, 0}, // below 60 %, yet 20 × 0.828 is below 17: the ladder keeps 30
        {f32(60 / 0.3048), 150, 2, false, 0},
        {f32(60 / 0.3048), 190, 2, true, f32(80 / 0.3048)},
        {kNaN, 50, 0, false, 0},
        {100, kNaN, 0, false, 0},
        {kInf, 50, 0, false, 0},
        {100, kInf, 0, false, 0},
        {100, 95, 3, true, 120},
    };
    for (const tCase& c : cases) {
        // The output is compared only where a change is expected; after a false result its content
        // is not relied on.
        f32 next = 0;
        EXPECT_EQ(NextAutoRangeEnd(c.end, c.depth, c.unit, &next), c.changes) << c.end << " " << c.depth;
        if (c.changes) {
            EXPECT_FLOAT_EQ(next, c.next) << c.end << " " << c.depth;
        }
    }
}

} // namespace
