// The GroupManager's timers on a whole unit: each is a delayed call-back of the running
// EventGenerator, so a held key repeats and a held POWER switches off on its 20 ms steps.
#include "tests/windows/unit_windows_fixture.h"

#include "kernel/trace.h"
#include "services/event_generator/event_generator_server.h"
#include "windows/group_manager/group_manager_hooks.h"

namespace {

constexpr tWindowIdentity kPane{0, 10};

// The EventGenerator's timers, read on a task as its mutex requires.
i32 EventGeneratorTimers(tUnitHarness& unit) {
    i32 count = -1;
    EXPECT_TRUE(unit.RunOnTask([&] { count = EventGenerator().TimerCount(); }));
    return count;
}

} // namespace

class GroupManagerUnitTimersTest : public UnitWindowsTest {};

TEST_F(GroupManagerUnitTimersTest, AHeldDownRepeatsEvery200MsThroughTheEventGeneratorUntilItsRelease) {
    ASSERT_NE(GroupManagerHooks().requestCallback, nullptr);
    StorePage(0, {{kPane, 0, 0, 480, 480}});
    Send<tMsgGMOpenFirstGroup>();
    ASSERT_EQ(Core()->GroupWindowCount(), 1);
    Send<tMsgGMSetKeyRepeat>(kPane, u32(kWindowKeyDown), u8(1), u32(200));
    const i32 idleTimers = EventGeneratorTimers(unit);
    KeyEvents();

    unit.Press("DOWN");
    ASSERT_TRUE(unit.RunFor(1050));
    // The repeat waits as one of the EventGenerator's call-backs.
    EXPECT_EQ(EventGeneratorTimers(unit), idleTimers + 1);
    std::vector<tSeenEvent> seen = KeyEvents();
    ASSERT_GE(seen.size(), 5u);
    for (const tSeenEvent& e : seen) EXPECT_EQ(e.event, KeyPressEvent(kWindowKeyDown));
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i].ms - seen[i - 1].ms, 200u) << i;

    unit.Release("DOWN");
    ASSERT_TRUE(unit.RunFor(1000));
    seen = KeyEvents();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].event, KeyReleaseEvent(kWindowKeyDown));
    EXPECT_FALSE(Core()->KeyHeld(keycode::kDown));
    // The release cancelled the call-back.
    EXPECT_EQ(EventGeneratorTimers(unit), idleTimers);
}

TEST_F(GroupManagerUnitTimersTest, PowerHeldTwoAndAHalfSecondsPowersOffAndATapDoesNot) {
    ASSERT_TRUE(unit.Click("POWER", 100));
    ASSERT_TRUE(unit.RunFor(3000));
    EXPECT_FALSE(unit.PoweredOff());
    EXPECT_EQ(unit.TraceCount("shut down"), 0u);

    unit.Press("POWER");
    ASSERT_TRUE(unit.RunFor(1900));
    EXPECT_FALSE(unit.PoweredOff());
    ASSERT_TRUE(unit.RunFor(600));
    EXPECT_TRUE(unit.PoweredOff());
    EXPECT_EQ(unit.TraceCount("shut down"), 1u);
    EXPECT_EQ(unit.TraceCount("power off"), 1u);
}
