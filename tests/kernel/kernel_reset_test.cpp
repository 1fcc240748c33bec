// The test reset ends the threads of every task it abandons, wherever they wait, joins
// them and frees the control blocks: a program that boots many kernels keeps neither
// threads nor heap from the earlier ones.
#include "kernel_fixture.h"

#include "kernel/heap.h"
#include "kernel/mailbox.h"

#include <chrono>
#include <dirent.h>
#include <thread>

namespace {

int HostThreadCount() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') ++n;
        closedir(d);
    }
    return n;
}

// A task that ended detached its thread, which may take a moment more to go (seconds on
// a loaded machine under the sanitizers).
int HostThreadCountSettled(int expected) {
    int n = HostThreadCount();
    for (int i = 0; i < 10000 && n != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        n = HostThreadCount();
    }
    return n;
}

class KernelReset : public KernelFixture {};

TEST_F(KernelReset, EndsAndJoinsTheThreadsOfTasksWhereverTheyWait) {
    const int threadsBefore = HostThreadCount();
    const u32 heapBefore = HeapBytesInUse();
    for (int round = 0; round < 3; ++round) {
        tMailbox* mailbox = new tMailbox;
        ASSERT_NE(mailbox, nullptr);
        tTask* first = Spawn(50, "Waiter", [mailbox] { mailbox->Receive(kWaitForever); });
        MakeTaskReady(Spawn(40, "Delayed", [] { TaskDelay(1000); }));
        MakeTaskReady(Spawn(30, "Sleeper", [] { TaskSleepMs(1000); }));
        MakeTaskReady(Spawn(20, "Ends", [] {}));
        Spawn(10, "NeverReady", [] {});
        Start(first);
        ASSERT_TRUE(AdvanceVirtualTime(20));
        KernelResetForTests();
        UseVirtualClock();
        delete mailbox;
        EXPECT_EQ(HostThreadCountSettled(threadsBefore), threadsBefore) << "round " << round;
        EXPECT_EQ(HeapBytesInUse(), heapBefore) << "round " << round;
    }
}

} // namespace
