// The unit harness itself: boots and tear-downs, keys through the front end, virtual
// time, idle, the LCD frame, the trace and the test-only calls.
#include "tests/support/unit_harness.h"

#include "host/display/png_writer.h"
#include "host/startup/exit_flag.h"
#include "kernel/clock.h"
#include "kernel/heap.h"
#include "kernel/interrupt.h"
#include "kernel/random.h"
#include "kernel/trace.h"
#include "tests/support/empty_first_page.h"
#include "tests/support/host_threads.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_windows.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/group_manager/group_manager_messages.h"
#include "windows/window_factory/window_factory_servers.h"
#include "windows/key_server/key_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

class UnitHarness : public UnitHarnessTest {};

TEST_F(UnitHarness, BootsTheUnitIdleAtTimeZeroWithItsFilesInAScratchFolder) {
    EXPECT_TRUE(unit.Booted());
    EXPECT_EQ(unit.Now(), 0u);
    EXPECT_GE(unit.TraceIndex("start mode 0"), 0);
    EXPECT_EQ(KeyServer().ListenerCount(), 1); // the GroupManager
    const std::string folder = unit.Folder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    unit.ShutDown();
    EXPECT_FALSE(unit.Booted());
    EXPECT_FALSE(std::filesystem::exists(folder));
}

// Every skin key, pressed as the mouse (or, without a picture, its PC key) presses it,
// reaches a KeyServer listener as a press and a release carrying its key code.
TEST_F(UnitHarness, KeyPressesReachTheKeyServersListeners) {
    constexpr u32 kTag = 77;
    ASSERT_TRUE(unit.Subscribe([](tMailboxId probe) { KeyServer().AddListener(kTag, probe); }));
    for (int row = 0; row < kSkinKeyCount; ++row) {
        const i32 code = kSkinKeys[row].keyCode;
        unit.ClearNotices();
        unit.Press(code);
        ASSERT_TRUE(unit.Idle());
        unit.Release(code);
        const std::vector<tNotice> notices = unit.Notices();
        ASSERT_EQ(notices.size(), 2u) << kSkinKeys[row].name;
        EXPECT_EQ(notices[0].package, kKeyServerPackageId);
        ASSERT_EQ(notices[0].id, kMsgKYKeyDown) << kSkinKeys[row].name;
        ASSERT_EQ(notices[1].id, kMsgKYKeyUp) << kSkinKeys[row].name;
        const auto* down = static_cast<const tMsgKYKeyDown*>(notices[0].message.Get());
        const auto* up = static_cast<const tMsgKYKeyUp*>(notices[1].message.Get());
        EXPECT_EQ(down->listenerTag, kTag);
        EXPECT_EQ(down->keyCode, u32(code)) << kSkinKeys[row].name;
        EXPECT_EQ(up->keyCode, u32(code)) << kSkinKeys[row].name;
    }
    // By script name, a click: press, 100 ms held, release.
    unit.ClearNotices();
    const u32 before = unit.Now();
    ASSERT_TRUE(unit.Click("DOWN"));
    EXPECT_EQ(unit.Now() - before, 100u);
    const std::vector<tNotice> click = unit.Notices();
    ASSERT_EQ(click.size(), 2u);
    EXPECT_EQ(static_cast<const tMsgKYKeyDown*>(click[0].message.Get())->keyCode, u32(keycode::kDown));
    EXPECT_EQ(click[1].id, kMsgKYKeyUp);
}

TEST_F(UnitHarness, RunForAdvancesTheVirtualClockAndWakesSleepersOnTime) {
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_EQ(unit.Now(), 100u);
    ASSERT_TRUE(unit.RunFor(35));
    EXPECT_EQ(unit.Now(), 135u);
    // RunOnTask waits for idle, and a task asleep on the virtual clock is idle: the sleep
    // ends only when RunFor moves time past it.
    bool slept = false;
    u32 wokeAt = 0;
    ASSERT_TRUE(unit.RunOnTask([&] {
        slept = true;
        TaskSleepMs(50);
        wokeAt = ClockMilliseconds();
    }));
    EXPECT_TRUE(slept);
    EXPECT_EQ(wokeAt, 0u);
    ASSERT_TRUE(unit.RunFor(45));
    EXPECT_EQ(wokeAt, 0u);
    ASSERT_TRUE(unit.RunFor(5));
    EXPECT_EQ(wokeAt, 185u);
}

TEST_F(UnitHarness, IdleReturnsOnceEveryPostedMessageWasHandled) {
    ASSERT_TRUE(unit.Idle()); // already idle
    const u32 heap = unit.HeapInUse();
    for (int i = 0; i < 300; ++i) EXPECT_EQ(unit.Post<tMessage>(10, 10, u16(40 + i % 5)), 0);
    ASSERT_TRUE(unit.Idle());
    EXPECT_EQ(unit.Now(), 0u); // idle lets no time pass
    EXPECT_EQ(unit.HeapInUse(), heap);
    EXPECT_EQ(unit.Post<tMessage>(39, 39, u16(1)), 1); // no package 39
}

// Before any window is drawn the frame shown is one flat grey; it reaches a PNG and the
// golden comparison as shown.
TEST_F(UnitHarness, LcdFrameOfTheEmptyScreen) {
    // The default model's demo feature runs the sonar's built-in scene, which the status
    // bar shows: a model without it keeps the screen empty.
    ASSERT_TRUE(unit.Boot({.model = "FF210"}));
    // The unit starts on its first default page: an empty page in its place.
    ASSERT_TRUE(unit.RunOnTask(&StoreEmptyFirstPage));
    ASSERT_EQ(unit.Post<tMsgGMOpenFirstGroup>(kGroupManagerPackageId), 0);
    ASSERT_TRUE(unit.RunFor(200));
    const tGoldenPicture frame = unit.Lcd();
    ASSERT_EQ(frame.width, 480);
    ASSERT_EQ(frame.height, 480);
    const u8 corner = unit.LcdPixel(0, 0);
    for (int y = 0; y < 480; y += 7) {
        for (int x = 0; x < 480; x += 5) ASSERT_EQ(unit.LcdPixel(x, y), corner) << x << ", " << y;
    }
    EXPECT_EQ(unit.LcdPixel(479, 479), corner);

    tTempFolder scratch("ff-harness-");
    ASSERT_TRUE(unit.WriteLcdPng(scratch / "empty.png"));
    std::vector<u8> read;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadPngRgbFile(scratch / "empty.png", read, width, height));
    EXPECT_EQ(read, frame.rgb);

    const tGoldenPlace place{scratch.Path(), scratch.Path()};
    EXPECT_TRUE(unit.LcdMatchesGolden("empty", place));
    std::vector<u8> other = frame.rgb;
    other[(240 * 480 + 240) * 3] ^= 0xFF;
    ASSERT_TRUE(WritePngRgbFile(scratch / "changed.png", other.data(), 480, 480, 480 * 3));
    EXPECT_FALSE(unit.LcdMatchesGolden("changed", place));
    EXPECT_TRUE(std::filesystem::exists(scratch / "changed_err.png"));
}

TEST_F(UnitHarness, TraceLinesAreCapturedInOrderAndCleared) {
    ASSERT_TRUE(unit.RunOnTask([] {
        DbgPrintf("harness line %d", 1);
        DbgPrintf("harness line %d", 2);
    }));
    const int first = unit.TraceIndex("harness line 1");
    EXPECT_GE(first, 0);
    EXPECT_EQ(unit.TraceIndex("harness line 2"), first + 1);
    EXPECT_EQ(unit.TraceIndex("harness line 1", first + 1), -1);
    EXPECT_EQ(unit.TraceCount("harness line"), 2u);
    unit.ClearTrace();
    EXPECT_TRUE(unit.Trace().empty());
    unit.AsInterrupt([] { DbgPrintf("from an interrupt"); });
    EXPECT_EQ(unit.Trace(), std::vector<std::string>{"from an interrupt"});
}

TEST_F(UnitHarness, SeedingMakesTheSharedGeneratorRepeatable) {
    auto draws = [&] {
        std::vector<i32> v(4);
        unit.AsInterrupt([&] {
            for (i32& x : v) x = GlobalRandom().Next();
        });
        return v;
    };
    unit.SeedRandom(1234);
    const std::vector<i32> first = draws();
    unit.SeedRandom(1234);
    EXPECT_EQ(draws(), first);
    unit.SeedRandom(1235);
    EXPECT_NE(draws(), first);
    unit.SeedRandom(1234);
    EXPECT_EQ(draws(), first);

    // A boot starts from the fixed table whatever the test before drew; a seeded boot
    // starts from the seed.
    ASSERT_TRUE(unit.Boot());
    const std::vector<i32> unseeded = draws();
    ASSERT_TRUE(unit.Boot());
    EXPECT_EQ(draws(), unseeded);
    tHarnessOptions seeded;
    seeded.seeded = true;
    seeded.seed = 1234;
    ASSERT_TRUE(unit.Boot(seeded));
    const std::vector<i32> fromSeed = draws();
    EXPECT_NE(fromSeed, unseeded);
    ASSERT_TRUE(unit.Boot(seeded));
    EXPECT_EQ(draws(), fromSeed);
}

// Windows come from the installed creation interface through the GroupManager: none
// installed (or none for the identity) is no class; a made window is activated and shown
// over the page, and its handle number comes back; the interface goes with the unit.
TEST_F(UnitHarness, OpensWindowsThroughTheInstalledCreationInterface) {
    // The unit's own factory.
    tWindowHandleId handle{7, 7, 7};
    EXPECT_EQ(unit.OpenWindow(1, 100, &handle), kHarnessNoWindowClass);
    EXPECT_EQ(handle.slot, -1);
    EXPECT_EQ(unit.OpenWindow(1, 58, &handle), kHarnessWindowOpened);
    EXPECT_EQ(handle.slot, tWindowFactoryServer::kHandleSlot);
    ASSERT_NE(GroupManager().Core(), nullptr);
    EXPECT_EQ(GroupManager().Core()->OverlaidCount(), 1);
    ASSERT_EQ(unit.Post<tMsgGMCloseAllWindows>(kGroupManagerPackageId), 0);
    ASSERT_TRUE(unit.Idle());

    tEventLog log;
    tGmTestFactory factory(log);
    SetWindowFactory(&factory);
    EXPECT_EQ(unit.OpenWindow(3, 1, &handle), kHarnessNoWindowClass);
    EXPECT_EQ(unit.OpenWindow(1, 100, &handle), kHarnessWindowOpened);
    EXPECT_EQ(handle.slot, 0);
    EXPECT_EQ(handle.serial, factory.Serial());
    EXPECT_EQ(WindowFactory(), &factory);
    ASSERT_NE(GroupManager().Core(), nullptr);
    EXPECT_EQ(GroupManager().Core()->OverlaidCount(), 1);
    const std::vector<tSeenEvent> seen = log.Take();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().event, u32(kEventActivate));
    EXPECT_EQ(seen.front().type, 100u);

    ASSERT_TRUE(unit.Boot());
    // The next unit has its own factory again.
    EXPECT_EQ(WindowFactory(), ActiveWindowFactoryServer());
    // The first unit's window went with it.
    EXPECT_EQ(log.Take().back().event, 1000u);
}

// Two boots in one program: the second unit starts from the same state as the first, and
// a tear-down leaves no thread behind.
TEST(UnitHarnessBoots, TwoBootsInOneProgramStartAlikeAndLeaveNothingBehind) {
    const int threads = HostThreadBaseline();
    tUnitHarness unit;
    u32 heapAfterFirst = 0;
    std::vector<std::string> firstTrace;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(unit.Boot()) << "round " << round;
        EXPECT_EQ(unit.Now(), 0u);
        EXPECT_EQ(KeyServer().ListenerCount(), 1);
        EXPECT_FALSE(unit.PoweredOff());
        // Nothing of the first unit's run (each unit has a scratch folder of its own).
        std::vector<std::string> trace = unit.Trace();
        for (std::string& line : trace) {
            if (size_t at = line.find(unit.Folder()); at != std::string::npos) line.replace(at, unit.Folder().size(), "F");
        }
        if (round == 0) {
            firstTrace = trace;
        } else {
            EXPECT_EQ(trace, firstTrace);
        }
        ASSERT_TRUE(unit.Click(keycode::kEnter));
        ASSERT_TRUE(unit.RunFor(500));
        unit.CloseBox();
        ASSERT_TRUE(unit.Idle());
        EXPECT_TRUE(unit.PoweredOff());
        unit.ShutDown();
        EXPECT_EQ(HostThreadCountSettled(threads), threads) << "round " << round;
        // What the abandoned tasks' frames held (their packages' mailboxes) stays in the
        // arena: a few hundred bytes a boot, nothing that grows with the run.
        if (round == 0) heapAfterFirst = HeapBytesInUse();
        EXPECT_LE(HeapBytesInUse(), heapAfterFirst + 2048) << "round " << round;
    }
    EXPECT_FALSE(ExitRequested());
}

} // namespace
