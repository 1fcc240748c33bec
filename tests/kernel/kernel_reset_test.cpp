// The test reset ends the threads of every task it abandons, wherever they wait, joins
// them and frees the control blocks: a program that boots many kernels keeps neither
// threads nor heap from the earlier ones.
#include "tests/support/kernel_fixture.h"

#include "kernel/heap.h"
#include "kernel/mailbox.h"
#include "tests/support/host_threads.h"

namespace {

class KernelReset : public KernelFixture {};

TEST_F(KernelReset, EndsAndJoinsTheThreadsOfTasksWhereverTheyWait) {
    const int threadsBefore = HostThreadBaseline();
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
