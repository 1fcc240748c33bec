// The interval step's own works, stepped from a driver task: blink, storage check,
// supply reading, seconds, activity monitor and event 45.
#include "tests/services/event_generator_fixture.h"

#include "kernel/idle.h"
#include "storage/settings/interface_data_storage.h"

#include <string>
#include <vector>

namespace {

class IntervalStep : public EventGeneratorFixture {
protected:
    void SetUp() override {
        EventGeneratorFixture::SetUp();
        UseTestSettingsImage();
        tEventGeneratorHooks hooks = EventGeneratorHooks();
        hooks.readSupplyVoltage = [] { return i32(1234); };
        hooks.storeDataValue = [](u32 type, f64 value, u8 flags) {
            Self()->Note("data " + std::to_string(type) + " = " + std::to_string(int(value)) + " flags " +
                         std::to_string(flags));
        };
        SetEventGeneratorHooks(hooks);
        StartBare();
    }

    // Runs `count` interval steps; each listener line then names the interval.
    void Steps(u32 count, TestListener* listener = nullptr) {
        OnTask([&] {
            if (listener) EventGenerator().AddListener(listener);
            for (u32 i = 0; i < count; ++i) {
                EventGenerator().ProcessInterval();
                Note("step " + std::to_string(EventGenerator().IntervalCount()));
            }
            if (listener) EventGenerator().RemoveListener(listener);
        });
    }

    // The intervals at which lines starting with `prefix` were logged.
    std::vector<u32> IntervalsOf(const std::string& prefix) {
        std::vector<u32> at;
        u32 pending = 0;
        for (const std::string& l : Logged()) {
            if (l.rfind(prefix, 0) == 0) ++pending;
            if (l.rfind("step ", 0) == 0) {
                for (; pending > 0; --pending) at.push_back(u32(std::stoul(l.substr(5))));
            }
        }
        return at;
    }
};

} // namespace

TEST_F(IntervalStep, BlinkSecondsAndEvent45KeepTheirPeriods) {
    TestListener w(this, "w", {1, 45});
    Steps(130, &w);
    // Phase 1 for 41 intervals, 0 for 21: toggles at 1 (to 0), 22, 63, 84, 125.
    EXPECT_EQ(IntervalsOf("w event 1 "), (std::vector<u32>{1, 22, 63, 84, 125}));
    EXPECT_EQ(Read([] { return EventGenerator().BlinkPhase(); }), 0);
    EXPECT_EQ(IntervalsOf("w event 45 "), (std::vector<u32>{1, 41, 81, 121}));
    EXPECT_EQ(Read([] { return EventGenerator().Seconds(); }), 3u); // at 1, 52 and 103
    // The supply reading: every 51 intervals, into data type 2 with its valid bit.
    EXPECT_EQ(IntervalsOf("data 2 = 1234 flags 2"), (std::vector<u32>{1, 52, 103}));
    EXPECT_EQ(Read([] { return EventGenerator().SupplyVoltage(); }), 1234);

    OnTask([] { EventGenerator().SetEvent45Suppressed(true); });
    Steps(100, &w);
    EXPECT_EQ(IntervalsOf("w event 45 ").size(), 4u);
}

TEST_F(IntervalStep, StorageRunningLowRaisesAlarmNineOncePerSpell) {
    // No Alarms package runs here: each raise of alarm 9 is traced as lost.
    // Fill the settings store past its low mark.
    OnTask([] {
        tInterfaceDataStorage storage;
        storage.DeleteAllRecords();
        std::vector<u8> bytes(4000, 1);
        tPackedOptions big;
        big.Load(bytes.data(), i32(bytes.size()));
        for (u32 record = 0; record < 200; ++record) {
            for (u32 instance = 0; instance < 16; ++instance) {
                u32 id = record;
                if (storage.WriteItem(&id, instance, big) != 0) return;
            }
        }
    });
    Steps(500);
    EXPECT_EQ(TraceCount("alarm 9 lost"), 0u) << "first check at interval 501";
    Steps(1);
    EXPECT_EQ(TraceCount("alarm 9 lost"), 1u);
    Steps(501);
    EXPECT_EQ(TraceCount("alarm 9 lost"), 1u) << "still low: not raised again";
    OnTask([] {
        tInterfaceDataStorage storage;
        storage.DeleteAllRecords();
    });
    Steps(501 + 501);
    EXPECT_EQ(TraceCount("alarm 9 lost"), 1u);
}

TEST_F(IntervalStep, ActivityMonitorSendsEvent53WhileIdleAndBacksOffWhileBusy) {
    TestListener w(this, "w", {53});
    // No Idle task runs: the counter climbs from 10 by one per look (every second
    // interval) and event 53 goes out at each look until it reaches 40.
    Steps(58, &w);
    EXPECT_EQ(IntervalsOf("w event 53 ").size(), 29u);
    EXPECT_EQ(Read([] { return EventGenerator().ActivityCounter(); }), 39);
    const size_t before = IntervalsOf("w event 53 ").size();
    Steps(200, &w);
    std::vector<u32> busy = IntervalsOf("w event 53 ");
    busy.erase(busy.begin(), busy.begin() + long(before));
    ASSERT_GE(busy.size(), 4u);
    // Busy: the gaps grow with the back-off step (10, 14, 18 ... intervals), then stay
    // bounded once the step stops growing.
    EXPECT_EQ(busy[0], 63u);
    for (size_t i = 1; i < busy.size(); ++i) {
        EXPECT_GE(busy[i] - busy[i - 1], 10u);
        EXPECT_LE(busy[i] - busy[i - 1], 30u);
    }
    EXPECT_LT(busy[1] - busy[0], busy[3] - busy[2]);
    EXPECT_EQ(Read([] { return EventGenerator().ActivityCounter(); }), 80);
    // The Idle task runs again: the counter falls by 20 a look and event 53 goes out at
    // each look once it is below 40. The headless driver's idle flag is left alone.
    tTask* idle = Spawn(kIdlePriority, "Idle", [] { IdleTask(); });
    AsInterrupt([&] { MakeTaskReady(idle); });
    ASSERT_TRUE(RunUntilIdle());
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(AdvanceVirtualTime(50)); // one Idle pass
        Steps(2, &w);
    }
    EXPECT_LE(Read([] { return EventGenerator().ActivityCounter(); }), 0);
    std::vector<u32> idleAgain = IntervalsOf("w event 53 ");
    idleAgain.erase(idleAgain.begin(), idleAgain.begin() + long(before + busy.size()));
    EXPECT_GE(idleAgain.size(), 3u);
    EXPECT_TRUE(TakeIdleReached());
}
