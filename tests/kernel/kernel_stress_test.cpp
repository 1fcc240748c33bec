// A dozen tasks of mixed priorities post, request, lock and delay at random for a few
// seconds on the real clock, with the timer and two interrupt threads posting too. Checks
// that at most one thread runs firmware code at a time, that no message is lost,
// duplicated or reordered, and that the heap is back at its start value. Run under
// ThreadSanitizer in CI.
#include "kernel/clock.h"
#include "kernel/heap.h"
#include "kernel/idle.h"
#include "kernel/interrupt.h"
#include "kernel/mailbox.h"
#include "kernel/mailbox_registry.h"
#include "kernel/mutex.h"
#include "kernel/package.h"
#include "kernel/scheduler.h"
#include "kernel/task.h"
#include "kernel/timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

namespace {

constexpr int kTasks = 12;
constexpr int kInterruptThreads = 2;
// Senders 0 to 11 are the tasks, 12 and 13 the interrupt threads; the tables below use this number
// as their row.
constexpr int kSenders = kTasks + kInterruptThreads;
// Task 0 answers the requests besides taking data messages like the others.
constexpr int kServer = 0;
constexpr u32 kStressPackage = 5;
constexpr u16 kDataMessage = 1;
constexpr u16 kRequest = 10001;
constexpr u16 kAnswer = 2;

// The sequence number counts separately for each pair of sender and receiver, starting at 0.
struct tStressMessage : tMessage {
    tStressMessage(u16 id, u32 from, u32 sequence) : tMessage(kStressPackage, id), from(from), sequence(sequence) {}
    u32 from;
    u32 sequence;
};

struct tStressRequest : tCertifiedMessage {
    tStressRequest() : tCertifiedMessage(kStressPackage, kRequest) {}
};

// Shared by the test thread, the tasks and the interrupt threads, which are all real host threads,
// hence the atomics. It has to outlive the last task.
struct tShared {
    std::atomic<int> onCpu{0};
    std::atomic<int> overlaps{0};
    std::atomic<bool> stopPosting{false};
    std::atomic<int> donePosting{0};
    std::atomic<int> exited{0};
    std::atomic<int> registered{0};
    tMailboxId boxes[kTasks];
    // Number of the next message from a sender to a receiver. It moves on only after a successful
    // post, so a refused one leaves no gap for the receiver to mistake for a loss.
    std::atomic<u32> nextSequence[kSenders][kTasks] = {};
    // The receiver's side of the same count: the number it must see next from that sender.
    std::atomic<u32> expected[kSenders][kTasks] = {};
    std::atomic<u32> sent[kSenders][kTasks] = {};
    std::atomic<u32> received[kSenders][kTasks] = {};
    std::atomic<int> orderErrors{0};
    std::atomic<u32> requests{0};
    std::atomic<u32> answers{0};
    std::atomic<int> badAnswers{0};
    std::atomic<int> mutexErrors{0};
    tMutex mutex;
    int insideMutex = 0; // guarded by `mutex`
};

tShared* gShared = nullptr;

// Work between kernel calls: nobody else may run firmware code meanwhile.
void OnCpu() {
    // fetch_add returns the old value, so anything but 0 means another thread is between its own
    // add and sub at this moment.
    if (gShared->onCpu.fetch_add(1) != 0) gShared->overlaps.fetch_add(1);
    // The volatile keeps the loop from being optimised away, which holds the window open in which
    // an overlap can be noticed.
    volatile int sink = 0;
    for (int i = 0; i < 200; ++i) sink = sink + i;
    gShared->onCpu.fetch_sub(1);
}

// Lets a tPackage find the server's mailbox. The id is set by then, because tasks send requests
// only after all of them have registered.
bool LookUpServer(u32 packageId, tMailboxId* out) {
    if (packageId != kStressPackage) return false;
    *out = gShared->boxes[kServer];
    return true;
}

void PostData(u32 from, int to) {
    tShared& s = *gShared;
    // A sender touches only its own row, so reading here and storing later needs no atomic
    // increment.
    u32 sequence = s.nextSequence[from][to].load();
    tMessageRef<tStressMessage> m;
    if (!NewMessage(m, kDataMessage, from, sequence)) return;
    if (tMailboxRegistry::Post(s.boxes[to], m, kPostTimeoutMs) == kKernelDone) {
        s.nextSequence[from][to].store(sequence + 1);
        s.sent[from][to].fetch_add(1);
    }
}

// Handles one message taken from task `me`'s mailbox.
void Handle(int me, tMessageRef<>& m) {
    tShared& s = *gShared;
    // Must come before the cast below, which is valid for data messages only.
    if (m->messageId == kRequest) {
        auto* request = static_cast<tStressRequest*>(m.Get());
        tMessageRef<> answer;
        if (NewMessage(answer, kStressPackage, kAnswer)) tMailboxRegistry::Post(request->replyTo, answer, kPostTimeoutMs);
        return;
    }
    auto* data = static_cast<tStressMessage*>(m.Get());
    if (data->sequence != s.expected[data->from][me].load()) s.orderErrors.fetch_add(1);
    // Follows the number received, not the one expected: if 7 was due and 9 arrives, one error is
    // counted and 10 is due next, so a single gap isn't counted again and again.
    s.expected[data->from][me].store(data->sequence + 1);
    s.received[data->from][me].fetch_add(1);
}

void Drain(int me, tMailbox& box) {
    tMessageRef<> m;
    while (box.Poll(m) == kKernelDone) {
        OnCpu();
        Handle(me, m);
    }
}

void StressTask(void* arg) {
    int me = int(reinterpret_cast<intptr_t>(arg));
    tShared& s = *gShared;
    tMailbox box;
    s.boxes[me] = box.Id();
    // Raised after the id is stored, so whoever sees all 12 registered may post to any box.
    s.registered.fetch_add(1);
    // Each task has its own fixed seed: its random numbers repeat from run to run, although the
    // interleaving does not.
    std::mt19937 rng(1234u + u32(me));
    while (s.registered.load() < kTasks) TaskDelay(100);

    while (!s.stopPosting.load()) {
        OnCpu();
        Drain(me, box);
        switch (rng() % 6) {
        case 0:
        case 1:
            PostData(u32(me), int(rng() % kTasks));
            break;
        case 2:
            // The server would wait for an answer that only it can give.
            if (me != kServer) {
                tPackage server(kStressPackage);
                tMessageRef<tStressRequest> request;
                if (!NewMessage(request)) break;
                // Counted once the message exists; from here each request ends as either an answer
                // or a bad answer, which the test compares at the end.
                s.requests.fetch_add(1);
                tMessageRef<> answer;
                if (server.Request(request, kAnswer, answer, kPostTimeoutMs) == kKernelDone) s.answers.fetch_add(1);
                else s.badAnswers.fetch_add(1);
            }
            break;
        case 3:
            s.mutex.Lock();
            // The old value must be 0 on the way in and the new one 0 on the way out; anything
            // else means two tasks hold the mutex.
            if (s.insideMutex++ != 0) s.mutexErrors.fetch_add(1);
            OnCpu();
            // Gives up the processor while holding the mutex, half the time for 100 ms, so that
            // other tasks run into it.
            TaskDelay(rng() % 2 ? 0 : 100);
            PreemptionPoint();
            if (--s.insideMutex != 0) s.mutexErrors.fetch_add(1);
            s.mutex.Unlock();
            break;
        case 4:
            TaskDelay(rng() % 250);
            break;
        default: {
            tMessageRef<> m;
            if (box.Receive(100 + rng() % 200, m) == kKernelDone) Handle(me, m);
            for (int i = 0; i < 50; ++i) PreemptionPoint();
            break;
        }
        }
    }
    // Nobody posts after every task has stopped posting: drain until then, and after.
    s.donePosting.fetch_add(1);
    for (;;) {
        Drain(me, box);
        // A task still waiting for an answer has not raised donePosting yet, so the server keeps
        // serving until then.
        if (s.donePosting.load() == kTasks && box.Count() == 0) break;
        tMessageRef<> m;
        // The time-out makes the loop look at donePosting again even when no more mail comes.
        if (box.Receive(200, m) == kKernelDone) Handle(me, m);
    }
    Drain(me, box);
    s.exited.fetch_add(1);
}

void InterruptPoster(int index) {
    tShared& s = *gShared;
    std::mt19937 rng(99u + u32(index));
    u32 from = u32(kTasks + index);
    while (!s.stopPosting.load()) {
        // Sleeps 0.3 to 1 ms outside the interrupt bracket, so the tasks can run meanwhile.
        std::this_thread::sleep_for(std::chrono::microseconds(300 + rng() % 700));
        InterruptEnter();
        OnCpu();
        // Until all tasks have registered, some entries of the box table are not filled in.
        if (s.registered.load() == kTasks) PostData(from, int(rng() % kTasks));
        InterruptExit();
    }
}

} // namespace

TEST(KernelStress, TasksTimerAndInterruptsShareOneCpuWithoutLosingMessages) {
    KernelResetForTests();
    auto shared = std::make_unique<tShared>();
    gShared = shared.get();
    SetComponentLookupHook(LookUpServer);

    tTask* idle = new tTask(kIdlePriority, IdleTask, nullptr, kIdleStackBytes, "Idle");
    tTask* tasks[kTasks];
    static const char* const names[kTasks] = {"S0", "T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9", "T10", "T11"};
    // Priorities 10, 20, 30 and 40 are each shared by two or three tasks, so tasks of equal
    // priority compete too.
    static const u8 priorities[kTasks] = {35, 10, 20, 30, 40, 10, 20, 30, 40, 20, 30, 10};
    for (int i = 0; i < kTasks; ++i)
        tasks[i] = new tTask(priorities[i], StressTask, reinterpret_cast<void*>(intptr_t(i)), 8192, names[i]);
    // Taken after the tasks are created, so their control blocks are part of the start value; the
    // comparison at the end therefore comes before the reset.
    u32 heapStart = HeapBytesInUse();

    // Task 0 is left out because StartFirstTask gets it.
    for (int i = 1; i < kTasks; ++i) MakeTaskReady(tasks[i]);
    MakeTaskReady(idle);
    StartFirstTask(tasks[0]);
    ASSERT_TRUE(StartTimerThread());
    std::thread interrupts[kInterruptThreads];
    for (int i = 0; i < kInterruptThreads; ++i) interrupts[i] = std::thread(InterruptPoster, i);

    // At least 3 s, and on a loaded machine until the traffic the checks below want has
    // passed (capped at 30 s), so that the counts measure no machine's speed.
    auto sentSoFar = [&] {
        u32 n = 0;
        for (int from = 0; from < kSenders; ++from)
            for (int to = 0; to < kTasks; ++to) n += shared->sent[from][to].load();
        return n;
    };
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    while ((sentSoFar() <= 1000u || shared->requests.load() <= 50u) &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    shared->stopPosting.store(true);
    for (std::thread& t : interrupts) t.join();
    // A lost wake-up ends as a failed check after 60 s instead of a test that hangs.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (shared->exited.load() < kTasks && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(shared->exited.load(), kTasks) << "tasks did not finish";
    StopTimerThread();

    EXPECT_EQ(shared->overlaps.load(), 0) << "two threads ran firmware code at once";
    EXPECT_EQ(shared->mutexErrors.load(), 0);
    EXPECT_EQ(shared->orderErrors.load(), 0);
    EXPECT_EQ(shared->badAnswers.load(), 0);
    EXPECT_EQ(shared->answers.load(), shared->requests.load());
    u32 total = 0;
    for (int from = 0; from < kSenders; ++from) {
        for (int to = 0; to < kTasks; ++to) {
            EXPECT_EQ(shared->received[from][to].load(), shared->sent[from][to].load()) << from << " -> " << to;
            total += shared->sent[from][to].load();
        }
    }
    EXPECT_GT(total, 1000u);
    EXPECT_GT(shared->requests.load(), 50u);
    EXPECT_EQ(HeapBytesInUse(), heapStart);

    // Ends the remaining kernel threads before the pointer is cleared and the shared data is
    // freed.
    KernelResetForTests();
    SetComponentLookupHook(nullptr);
    gShared = nullptr;
}
