// The post office, mailboxes, requests and the time-out pass.
#include "tests/support/kernel_fixture.h"

#include "kernel/heap.h"
#include "kernel/mailbox.h"
#include "kernel/mailbox_registry.h"
#include "kernel/package.h"

#include <atomic>
#include <memory>

namespace mailbox_test {

using Lines = std::vector<std::string>;

namespace {

constexpr u32 kTestPackage = 7;
constexpr u16 kTestRequest = 10010;
constexpr u16 kTestAnswer = 11;

// Filled in by the server task when it creates its mailbox; until then the lookup below finds no
// package.
tMailboxId gServerBox;

bool LookUpServer(u32 packageId, tMailboxId* out) {
    if (packageId != kTestPackage || gServerBox == kNoMailbox) return false;
    *out = gServerBox;
    return true;
}

// Returns -1 if there is no memory, otherwise the result of Post, where 0 is success. The local
// reference ends on return, so a refused message is freed at once.
i32 PostPlain(tMailboxId to, u32 package = 1, u16 id = 1) {
    tMessageRef<> m;
    if (!NewMessage(m, package, id)) return -1;
    return tMailboxRegistry::Post(to, m, 12000);
}

} // namespace

class Mailboxes : public KernelFixture {
protected:
    void SetUp() override {
        KernelFixture::SetUp();
        // An id left by an earlier test would point to a mailbox that no longer exists.
        gServerBox = kNoMailbox;
        SetComponentLookupHook(LookUpServer);
    }
};

TEST_F(Mailboxes, FullMailboxRefusesAndReportsOnce) {
    tMailbox box;
    u32 heapBefore = HeapBytesInUse();
    for (int i = 0; i < kMailboxCapacity; ++i) ASSERT_EQ(PostPlain(box.Id()), 0) << i;
    EXPECT_EQ(PostPlain(box.Id()), kMailboxFull);
    // The second refusal leaves no second trace line, and neither does the other mailbox once it
    // is full.
    EXPECT_EQ(PostPlain(box.Id()), kMailboxFull);
    EXPECT_EQ(tMailboxRegistry::GetMessageCount(box.Id()), kMailboxCapacity);
    EXPECT_EQ(TraceCount("Mailbox full - "), 1u);
    tMailbox other;
    for (int i = 0; i < kMailboxCapacity; ++i) PostPlain(other.Id());
    EXPECT_EQ(PostPlain(other.Id()), kMailboxFull);
    EXPECT_EQ(TraceCount("Mailbox full - "), 1u) << "reported once in the process's life";
    tMessageRef<> m;
    EXPECT_EQ(box.Poll(m), 0);
    // Drops the last reference to the message just taken; otherwise it would still count in the
    // heap comparison.
    m.Reset();
    {
        // The queues are emptied directly and not through the mailbox, so the test has to take the
        // kernel lock itself.
        tKernelLockGuard lock;
        box.queue.Clear();
        other.queue.Clear();
    }
    EXPECT_EQ(HeapBytesInUse(), heapBefore) << "refused and cleared messages are freed";
}

TEST_F(Mailboxes, RedirectedPostKeepsItsPostedToSlot) {
    tMailbox shared;
    tMailbox package;
    package.RedirectTo(shared.Id());
    EXPECT_EQ(PostPlain(package.Id()), 0);
    EXPECT_EQ(shared.Count(), 1);
    EXPECT_EQ(package.Count(), 0);
    // The registry follows the redirect when it counts, while Count looks at the mailbox's own
    // queue.
    EXPECT_EQ(tMailboxRegistry::GetMessageCount(package.Id()), 1);
    EXPECT_EQ(tMailboxRegistry::LastPostTarget(), package.Id());
    tMessageRef<> m;
    ASSERT_EQ(shared.Poll(m), 0);
    // The message lies in the shared queue but still tells which mailbox it was sent to.
    EXPECT_EQ(m->postedToSlot, package.Id().slot);
    EXPECT_EQ(shared.Poll(m), kMailboxEmpty);
    // A failed Poll also clears the reference, so the previous message is not mistaken for a new
    // one.
    EXPECT_FALSE(m);
}

TEST_F(Mailboxes, StaleIdAfterSlotReuseReachesNothing) {
    auto* gone = new tMailbox;
    // An id is a slot plus a sequence number; the copy survives the mailbox it named.
    tMailboxId stale = gone->Id();
    delete gone;
    // Fill slots until the stale slot is handed out again.
    std::vector<std::unique_ptr<tMailbox>> boxes;
    tMailbox* reuse = nullptr;
    while (!reuse) {
        boxes.push_back(std::make_unique<tMailbox>());
        if (boxes.back()->Id().slot == stale.slot) reuse = boxes.back().get();
        // With 100 slots the freed one must turn up by the 100th mailbox; the limit keeps the loop
        // from running forever.
        ASSERT_LT(boxes.size(), 101u);
    }
    // The slot is the same again, so only the sequence number tells the old id from the new one.
    EXPECT_NE(reuse->Id().sequence, stale.sequence);
    EXPECT_EQ(PostPlain(stale), kNoSuchMailbox);
    EXPECT_EQ(tMailboxRegistry::GetMessageCount(stale), 0);
    EXPECT_EQ(reuse->Count(), 0);
    // A redirect to a stale id is refused, and a mailbox redirected to a mailbox that is
    // gone reaches nothing either.
    tMailbox* a = boxes[0].get();
    a->RedirectTo(stale);
    // A mailbox that is not redirected points to itself, and the refused redirect leaves it that
    // way.
    EXPECT_EQ(a->redirect, a->Id());
    // Taken out of the unique_ptr so that the delete below is the only one.
    auto* target = boxes[1].release();
    a->RedirectTo(target->Id());
    delete target;
    EXPECT_EQ(PostPlain(a->Id()), kNoSuchMailbox);
    EXPECT_EQ(tMailboxRegistry::GetMessageCount(a->Id()), 0);
    // Out-of-range slots.
    EXPECT_EQ(PostPlain(tMailboxId{100, 0}), kNoSuchMailbox);
    EXPECT_EQ(PostPlain(kNoMailbox), kNoSuchMailbox);
}

TEST_F(Mailboxes, The101stMailboxIsNotRegisteredAndFreesNoSlot) {
    std::vector<std::unique_ptr<tMailbox>> boxes;
    for (int i = 0; i < kMailboxSlots; ++i) boxes.push_back(std::make_unique<tMailbox>());
    EXPECT_EQ(TraceCount("Mailbox registry full!"), 0u);
    auto extra = std::make_unique<tMailbox>();
    EXPECT_EQ(extra->Id(), kNoMailbox);
    EXPECT_EQ(TraceCount("Mailbox registry full!"), 1u);
    EXPECT_EQ(PostPlain(extra->Id()), kNoSuchMailbox);
    extra.reset(); // unregisters without touching a slot
    for (auto& b : boxes) ASSERT_EQ(PostPlain(b->Id()), 0);
    // The temporary lives for this statement only. Had destroying the extra mailbox released a
    // slot, this one would get a real id.
    EXPECT_EQ(std::make_unique<tMailbox>()->Id(), kNoMailbox) << "a slot was freed";
    u16 freed = boxes[42]->Id().slot;
    boxes[42].reset();
    auto again = std::make_unique<tMailbox>();
    EXPECT_EQ(again->Id().slot, freed);
    // The peak includes mailboxes that got no slot: 100 registered and one extra at the same time.
    EXPECT_EQ(tMailboxRegistry::PeakCount(), kMailboxSlots + 1);
}

TEST_F(Mailboxes, ResetGivesANewIdAndEmptiesTheQueue) {
    tMailbox box;
    tMailboxId old = box.Id();
    PostPlain(old);
    box.Reset();
    // The new id makes every post to the old one fail, even though the mailbox object is the same.
    EXPECT_NE(box.Id(), old);
    EXPECT_EQ(box.Count(), 0);
    EXPECT_EQ(PostPlain(old), kNoSuchMailbox);
    EXPECT_EQ(PostPlain(box.Id()), 0);
}

TEST_F(Mailboxes, RequestsMustBeCertified) {
    tMailbox box;
    tMessageRef<> plain;
    NewMessage(plain, 1u, u16(10005));
    // Id 10005 makes this a request, whereas id 1 is posted elsewhere without any reply address. A
    // plain message has nowhere to send the answer, so it is refused.
    EXPECT_EQ(tMailboxRegistry::Post(box.Id(), plain, 12000), kReplyMailboxGone);
    tMessageRef<tCertifiedMessage> unanswerable;
    NewMessage(unanswerable, 1u, u16(10005));
    // The message has the right type this time, but no mailbox has this id, so an answer could
    // never arrive.
    unanswerable->replyTo = tMailboxId{3, 999};
    EXPECT_EQ(tMailboxRegistry::Post(box.Id(), unanswerable, 12000), kReplyMailboxGone);
    EXPECT_EQ(box.Count(), 0);
}

TEST_F(Mailboxes, RequestInsideAnInterruptIsRefused) {
    // Lets the misuse come back as a result code instead of ending the process.
    SetAbortOnKernelMisuse(false);
    tTask* t = Spawn(10, "T", [] { TaskDelay(100000); });
    Start(t);
    tMailbox box;
    tMailbox reply;
    AsInterrupt([&] {
        tMessageRef<tCertifiedMessage> request;
        NewMessage(request, 1u, u16(10005));
        // A valid reply address, which leaves the interrupt as the only reason for the refusal.
        request->replyTo = reply.Id();
        EXPECT_EQ(tMailboxRegistry::Post(box.Id(), request, 12000), kReplyMailboxGone);
    });
    EXPECT_EQ(box.Count(), 0);
}

// A server that answers requests on its package mailbox: `answerId` 0 means "never".
class Requests : public Mailboxes {
protected:
    tTask* Server(u8 priority, u16 answerId, u32 delayMs) {
        return Spawn(priority, "S", [=, this] {
            tMailbox box;
            // Published before the first wait, so the server has to run before a client builds its
            // tPackage; the tests start it first.
            gServerBox = box.Id();
            for (;;) {
                tMessageRef<> m;
                if (box.Receive(kWaitForever, m) != 0) continue;
                auto* request = static_cast<tCertifiedMessage*>(m.Get());
                tMailboxId replyTo = request->replyTo;
                // Holds the answer back so that it can arrive after the client has given up.
                if (delayMs) TaskDelay(delayMs);
                tMessageRef<> answer;
                NewMessage(answer, kTestPackage, answerId);
                i32 r = tMailboxRegistry::Post(replyTo, answer, 12000);
                // Logs the result of the post, which shows whether the reply mailbox still
                // accepted the answer.
                Log("answer posted: %d at %u", r, ClockMilliseconds());
            }
        });
    }

    // Runs one request from a client task; logs the result and the time.
    tTask* Client(u8 priority, u32 timeoutMs) {
        return Spawn(priority, "C", [=, this] {
            tPackage package(kTestPackage);
            EXPECT_TRUE(package.IsAvailable());
            // Kept for the comparison at the end: a failed request gives the package a new reply
            // mailbox id, a successful one keeps it.
            tMailboxId before = package.replyMailboxId;
            tMessageRef<tCertifiedMessage> request;
            NewMessage(request, kTestPackage, kTestRequest);
            tMessageRef<> answer;
            i32 r = package.Request(request, kTestAnswer, answer, timeoutMs);
            EXPECT_FALSE(request) << "the request reference is released";
            Log("result %d at %u, new reply id %d", r, ClockMilliseconds(),
                int(package.replyMailboxId != before));
        });
    }
};

TEST_F(Requests, AnsweredRequestSucceeds) {
    tTask* s = Server(30, kTestAnswer, 0);
    Start(s);
    tTask* c = Client(20, 12000);
    AsInterrupt([&] { MakeTaskReady(c); });
    ASSERT_TRUE(RunUntilIdle());
    // Both lines show time 0, because nothing in this exchange waits for the clock.
    EXPECT_EQ(Logged(), (Lines{"answer posted: 0 at 0", "result 0 at 0, new reply id 0"}));
}

TEST_F(Requests, WrongAnswerGives10300) {
    // Answers with id 12 while the client expects 11.
    tTask* s = Server(30, kTestAnswer + 1, 0);
    Start(s);
    tTask* c = Client(20, 12000);
    AsInterrupt([&] { MakeTaskReady(c); });
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Logged(), (Lines{"answer posted: 0 at 0", "result 10300 at 0, new reply id 1"}));
}

TEST_F(Requests, TimedOutRequestRefusesTheLateAnswer) {
    tTask* s = Server(30, kTestAnswer, 2000);
    Start(s);
    tTask* c = Client(20, 1000);
    AsInterrupt([&] { MakeTaskReady(c); });
    ASSERT_TRUE(AdvanceVirtualTime(2500));
    // The client gives up at 1000 and changes its reply id. The answer at 2000 still goes to the
    // old id and is refused with 10000, so it cannot be taken for the answer to a later request.
    EXPECT_EQ(Logged(), (Lines{"result 10002 at 1000, new reply id 1",
                               "answer posted: 10000 at 2000"}));
    // One time-out leaves two lines with this text, and one of them names the task.
    EXPECT_EQ(TraceCount("Timeout waiting for mail"), 2u);
    EXPECT_EQ(TraceCount("Timeout waiting for mail (C)"), 1u);
}

TEST_F(Requests, MissingPackageIsUnavailable) {
    tTask* c = Spawn(20, "C", [&] {
        tPackage package(99);
        EXPECT_FALSE(package.IsAvailable());
        EXPECT_EQ(package.packageMailbox, kNoMailbox);
        tMessageRef<tCertifiedMessage> request;
        NewMessage(request, 99u, kTestRequest);
        tMessageRef<> answer;
        Log("result %d", package.Request(request, kTestAnswer, answer, 12000));
    });
    Start(c);
    // The virtual clock is never advanced here: without a mailbox to post to, the request fails at
    // once instead of waiting for its time-out.
    EXPECT_EQ(Logged(), (Lines{"result 10000"}));
}

TEST_F(Mailboxes, ReceiveTimeoutsCountWholeTicksWithinLimits) {
    struct Case {
        u32 ms;
        u16 ticks;
        u32 timesOutAt;
    };
    // A tick is 100 ms. Times are rounded down but to no less than one tick: 99 gives 1 and 250
    // gives 2. The last value would be over 42 million ticks and is held at 0xFFFE; its 0 means
    // the test does not wait for it.
    const Case cases[] = {{1, 1, 100}, {99, 1, 100}, {250, 2, 200}, {0xFFFFFFFE, 0xFFFE, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        // Restarts the kernel for each case, so the clock begins at 0 and the log is empty.
        TearDown();
        SetUp();
        tMailbox* seen = nullptr;
        tTask* t = Spawn(10, "T", [&] {
            tMailbox box;
            // Points into the task's stack, so it may be used only while the task waits in the
            // Receive below.
            seen = &box;
            i32 r = box.Receive(c.ms);
            Log("%d at %u", r, ClockMilliseconds());
            seen = nullptr;
            box.Receive(kWaitForever);
        });
        Start(t);
        ASSERT_NE(seen, nullptr);
        EXPECT_EQ(seen->timeoutTicks, c.ticks);
        EXPECT_EQ(tMailboxRegistry::TimeoutListCount(), 1);
        if (c.timesOutAt == 0) continue;
        ASSERT_TRUE(AdvanceVirtualTime(c.timesOutAt));
        EXPECT_EQ(Logged(), (Lines{"10002 at " + std::to_string(c.timesOutAt)}));
        // The task is waiting again by now, but an endless wait is not put on the list.
        EXPECT_EQ(tMailboxRegistry::TimeoutListCount(), 0);
    }
}

TEST_F(Mailboxes, PostCancelsTheTimeout) {
    tMailboxId id;
    tTask* t = Spawn(10, "T", [&] {
        tMailbox box;
        id = box.Id();
        Log("first %d", box.Receive(500));
        tMessageRef<> m;
        // Takes the posted message out; otherwise the second Receive would find it and return
        // without waiting.
        box.Poll(m);
        Log("second %d", box.Receive(300));
    });
    Start(t);
    EXPECT_EQ(tMailboxRegistry::TimeoutListCount(), 1);
    AsInterrupt([&] { EXPECT_EQ(PostPlain(id), 0); });
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(tMailboxRegistry::TimeoutListCount(), 1) << "only the second wait is listed";
    // Goes past 500, when the first time-out would have fired had the post not cancelled it. The
    // second wait ends at 300.
    ASSERT_TRUE(AdvanceVirtualTime(600));
    EXPECT_EQ(Logged(), (Lines{"first 0", "second 10002"}));
    EXPECT_EQ(TraceCount("Timeout waiting for mail"), 2u);
}

TEST_F(Mailboxes, TimeoutWithoutMemoryStillWakesTheReceiver) {
    tTask* t = Spawn(10, "T", [&] {
        tMailbox box;
        Log("%d", box.Receive(100));
        Log("queued %d", box.Count());
    });
    Start(t);
    // The time-out pass cannot allocate its message this once, so the receiver must get 10002 from
    // the wake-up alone, with nothing left in its queue.
    FailNextTimeoutMessageForTests();
    ASSERT_TRUE(AdvanceVirtualTime(100));
    EXPECT_EQ(Logged(), (Lines{"10002", "queued 0"}));
}

TEST_F(Mailboxes, QueueFreesEveryMessageExactlyOnce) {
    // Static because the destructor of a local class cannot use the function's ordinary variables.
    static int destroyed;
    struct Counted : tMessage {
        Counted() : tMessage(1, 1) {}
        ~Counted() override { ++destroyed; }
    };
    destroyed = 0;
    u32 heapBefore = HeapBytesInUse();
    // Declared outside the block so that this reference outlives the queue.
    tMessageRef<Counted> kept;
    {
        tMessageQueue q;
        tKernelLockGuard lock;
        for (int i = 0; i < 50; ++i) {
            tMessageRef<Counted> m;
            ASSERT_TRUE(NewMessage(m));
            if (i == 25) kept = m;
            // The queue holds a reference of its own, since `m` goes away at the end of each
            // round.
            q.Push(m.Get());
        }
        tMessageRef<> first;
        q.Pop(first);
        EXPECT_EQ(q.Count(), 49);
        // A popped message must let go of its neighbours, or holding it would keep them alive.
        EXPECT_FALSE(first->next);
        EXPECT_FALSE(first->previous);
        EXPECT_EQ(q.First()->previous.Get(), nullptr);
        q.Clear();
        EXPECT_EQ(q.Count(), 0);
        EXPECT_EQ(q.First(), nullptr);
        // Popping an empty queue clears the reference, which destroys the message taken out
        // before.
        q.Pop(first);
        EXPECT_FALSE(first);
    }
    // Clear destroys 48 of the 49 queued messages, all but the kept one, and the popped message
    // makes 49.
    EXPECT_EQ(destroyed, 49);
    // Clear has to unlink a message that someone else still holds, or its links would keep its
    // neighbours from being freed.
    EXPECT_FALSE(kept->next);
    EXPECT_FALSE(kept->previous);
    kept.Reset();
    EXPECT_EQ(destroyed, 50);
    EXPECT_EQ(HeapBytesInUse(), heapBefore);
}

} // namespace mailbox_test
