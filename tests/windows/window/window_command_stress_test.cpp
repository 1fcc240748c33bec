// The broadcast's way into a window (HandleCommandLocked, on another task) racing the
// owner's drawing and the window's release (Destroy) on the owner's task: both under the
// owner lock, so a command never overlaps the owner's work and none arrives after the
// release hook ran.
#include "tests/support/kernel_fixture.h"
#include "kernel/mutex.h"
#include "windows/window/window.h"
#include "windows/window/window_hooks.h"
#include "windows/window/window_layer.h"

#include <atomic>

namespace {

class tListeningWindow : public tWindow {
public:
    using tWindow::tWindow;
    void OnCommand(u32, u32) override {
        if (destroyed) ++lateCommands;
        if (ownerBusy) ++overlaps;
        inCommand = true;
        TaskDelay(100); // a command that takes a while (one scheduler tick)
        inCommand = false;
        ++commands;
    }
    void OnDestroy() override { destroyed = true; }

    // Written under the owner lock only.
    bool destroyed = false;
    bool inCommand = false;
    bool ownerBusy = false;
    int commands = 0;
    int lateCommands = 0;
    int overlaps = 0;
};

class WindowStressTest : public KernelFixture {
protected:
    void SetUp() override {
        KernelFixture::SetUp();
        ResetWindowLayerForTests();
        tWindowHooks hooks;
        hooks.addListener = [](tWindow&) { return true; };
        SetWindowHooks(hooks);
    }
    void TearDown() override {
        KernelFixture::TearDown();
        ResetWindowLayerForTests();
    }
};

} // namespace

TEST_F(WindowStressTest, CommandsUnderTheOwnerLockRaceDrawingAndDestroy) {
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        KernelResetForTests();
        UseVirtualClock();
        tMutex* ownerLock = new tMutex;
        ASSERT_NE(ownerLock, nullptr);
        tListeningWindow* window = new tListeningWindow({0, 9}, 0, 100u | 50u << 16, 0, 0, ownerLock, tHandle{},
                                                        nullptr, 0);
        ASSERT_NE(window, nullptr);
        tWindowRef keep(window);
        tHandle handle;
        ASSERT_EQ(tResourceHandle::Attach(window, handle), 0);
        window->ListenTo(8);
        window->HandleEvent(kEventActivate, 0, 0);
        ASSERT_TRUE(window->Active());

        std::atomic<int> ownerOverlaps{0};
        std::atomic<bool> done{false};
        std::atomic<bool> broadcastDone{false};
        const int destroyAt = 5 + 7 * round;
        tTask* broadcaster = nullptr;
        tTask* owner = Spawn(10, "owner", [&] {
            MakeTaskReady(broadcaster);
            for (int i = 0; i < 40; ++i) {
                if (i == destroyAt) handle.Release(); // the last use: Destroy under the lock
                tMutexGuard lock(*ownerLock);
                if (window->inCommand) ++ownerOverlaps;
                window->ownerBusy = true;
                TaskDelay(100 * (1 + i % 3)); // drawing, one to three ticks
                window->ownerBusy = false;
            }
            done = true;
        });
        broadcaster = Spawn(20, "broadcast", [&] {
            for (int i = 0; i < 120 && !done; ++i) {
                window->HandleCommandLocked(8, u32(i));
                TaskDelay(100 * (1 + i % 2));
            }
            broadcastDone = true;
        });
        Start(owner);
        for (int step = 0; step < 2000 && !(done && broadcastDone); ++step) ASSERT_TRUE(AdvanceVirtualTime(100));
        EXPECT_TRUE(done);
        EXPECT_TRUE(broadcastDone);
        // Both tasks have ended: the fields are read without the lock.
        {
            EXPECT_TRUE(window->destroyed);
            EXPECT_FALSE(window->Active());
            EXPECT_GT(window->commands, 0);
            EXPECT_EQ(window->lateCommands, 0);
            EXPECT_EQ(window->overlaps, 0);
        }
        EXPECT_EQ(ownerOverlaps.load(), 0);
        KernelResetForTests();
        keep.Reset();
        delete ownerLock;
    }
}
