// A whole unit under load (run under ThreadSanitizer too): windows opened and closed, and
// pages opened again, while keys arrive from the front end and the EventGenerator
// broadcasts to every window. The broadcast reaches windows on its own task through their
// locked command form, as drawing and closing go on in the GroupManager task.
#include "unit_windows_fixture.h"

#include "services/event_generator/event_generator_messages.h"
#include "services/event_generator/event_generator_server.h"

namespace unit_window_stress_test {

namespace {

constexpr tWindowIdentity kPaneA{0, 10}, kPaneB{0, 11};
constexpr u32 kEventA = 8, kEventB = 17;

i32 Listeners(tUnitHarness& unit) {
    i32 count = -1;
    EXPECT_TRUE(unit.RunOnTask([&] { count = EventGenerator().ListenerCount(); }));
    return count;
}

} // namespace

class UnitWindowStressTest : public UnitWindowsTest {};

TEST_F(UnitWindowStressTest, WindowsOpenAndCloseWhileBroadcastsAndKeysReachThem) {
    factory.eventIds = {kEventA, kEventB};
    StorePage(1, {{kPaneA, 0, 0, 240, 400}, {kPaneB, 240, 0, 240, 400}});
    Send<tMsgGMOpenGroup>(1u, 0u);
    Send<tMsgGMSetKeyRepeat>(kPaneA, u32(kWindowKeyDown), u8(1), u32(40));
    ASSERT_EQ(Listeners(unit), 2);
    log.Take();

    const i32 keys[] = {keycode::kUp, keycode::kDown, keycode::kLeft, keycode::kRight, keycode::kEnter};
    int heard = 0, keyEvents = 0;
    for (int round = 0; round < 150; ++round) {
        const i32 key = keys[round % 5];
        unit.Press(key);
        unit.Post<tMsgGMOpenWindow>(kGroupManagerPackageId, tWindowIdentity{1, u32(100 + round % 3)},
                                    tWindowParamsRef());
        unit.Post<tMsgEGRedrawEvent>(kEventGeneratorPackageId, round % 2 ? kEventA : kEventB);
        if (round % 2)
            unit.Post<tMsgGMCloseWindow>(kGroupManagerPackageId, tWindowIdentity{1, u32(100 + (round + 1) % 3)});
        if (round % 7 == 0) unit.Post<tMsgGMCycleFocusedWindow>(kGroupManagerPackageId);
        if (round % 10 == 9) unit.Post<tMsgGMOpenGroup>(kGroupManagerPackageId, 1u, 0u);
        ASSERT_TRUE(unit.RunFor(20));
        unit.Post<tMsgEGRedrawEvent>(kEventGeneratorPackageId, kEventA);
        unit.Release(key);
        ASSERT_TRUE(unit.RunFor(5));
        for (const tSeenEvent& e : log.Take()) {
            heard += e.event >= 2000;
            keyEvents += e.event >= 1 && e.event <= 30;
        }
    }
    Send<tMsgGMCloseAllWindows>();
    ASSERT_TRUE(unit.RunFor(200));
    EXPECT_GT(heard, 150);
    EXPECT_GT(keyEvents, 150);
    EXPECT_EQ(Core()->OverlaidCount(), 0);
    EXPECT_EQ(Core()->GroupWindowCount(), 2);
    // Only the two panes of the page last opened still listen.
    EXPECT_EQ(Listeners(unit), 2);
    for (i32 key : keys) EXPECT_FALSE(Core()->KeyHeld(u32(key)));
}

} // namespace unit_window_stress_test
