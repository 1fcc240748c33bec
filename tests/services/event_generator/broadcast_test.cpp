// Broadcasts to listeners: who is told, the redraw request and its scope, the listener
// table's limits, the redraw pulse, the start-up step and the owner lock.
#include "tests/services/event_generator_fixture.h"

#include "kernel/task.h"

#include <memory>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

// Each row posts one event and compares just the lines it added to the log. Listener c has an
// empty event list, so it must not appear in any row.
TEST_F(EventGeneratorFixture, BroadcastTellsListenersOnceAndAsksOneRedrawOfItsScope) {
    StartWithEventGenerator();
    TestListener a(this, "a", {3, 17, 8, 3});
    TestListener b(this, "b", {8});
    TestListener c(this, "c", {});
    OnTask([&] {
        EventGenerator().AddListener(&a);
        EventGenerator().AddListener(&b);
        EventGenerator().AddListener(&c);
    });
    struct Case {
        u32 event;
        Lines expected;
    };
    // The number after redraw is the scope, which depends on the event: 1 for event 3, 2 for 17
    // and 0 for 8. In the row for 8 the request is logged after the first listener told, and b
    // adds no second one.
    const Case cases[] = {
        {3, {"a event 3 at 0", "redraw 1"}},                  // listed twice, told once
        {17, {"a event 17 at 0", "redraw 2"}},
        {8, {"a event 8 at 0", "redraw 0", "b event 8 at 0"}}, // several told, one request
        {99, {}},                                              // nobody listens: no redraw
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.event);
        // The log keeps growing over the rows, so its size is taken before the post and used below
        // to cut off the earlier lines.
        const size_t before = Logged().size();
        PostToEventGenerator<tMsgEGRedrawEvent>(k.event);
        // Posting only queues the message; the EventGenerator's task has to run before the log can
        // be read.
        ASSERT_TRUE(RunUntilIdle());
        const Lines all = Logged();
        EXPECT_EQ(Lines(all.begin() + long(before), all.end()), k.expected);
    }
    EXPECT_EQ(a.references.load(), 0) << "every copied reference is released";
    // The listeners are locals registered by address, so they must leave the table before they go
    // out of scope.
    OnTask([&] {
        EventGenerator().RemoveListener(&a);
        EventGenerator().RemoveListener(&b);
        EventGenerator().RemoveListener(&c);
    });
}

TEST_F(EventGeneratorFixture, ListenerTableHoldsFortyFiveAndIgnoresStrangers) {
    StartBare();
    // The table is given raw addresses. Owning each listener through a pointer keeps its address
    // fixed while the vector grows.
    std::vector<std::unique_ptr<TestListener>> listeners;
    for (int i = 0; i < 46; ++i) listeners.push_back(std::make_unique<TestListener>(this, "w", std::vector<u32>{5}));
    TestListener stranger(this, "s", {5});
    OnTask([&] {
        for (auto& l : listeners) EventGenerator().AddListener(l.get());
        EXPECT_EQ(EventGenerator().ListenerCount(), 45);
        EventGenerator().RemoveListener(&stranger);
        // Index 45 is the 46th listener, which found the table full. Removing it must leave the 45
        // entries alone, just as for the stranger.
        EventGenerator().RemoveListener(listeners[46 - 1].get()); // the refused one
        EXPECT_EQ(EventGenerator().ListenerCount(), 45);
        // Taking out the first entry also checks that the broadcast below still reaches the 44
        // behind it.
        EventGenerator().RemoveListener(listeners[0].get());
        EXPECT_EQ(EventGenerator().ListenerCount(), 44);
        EventGenerator().BroadcastEvent(5);
    });
    size_t told = 0;
    // Comparing at position 0 makes this a prefix test, so redraw lines are not counted; each
    // match adds 1.
    for (const std::string& l : Logged()) told += l.rfind("w event 5", 0) == 0;
    EXPECT_EQ(told, 44u);
    // This also passes the one already removed and the one refused, which is harmless because
    // unknown listeners are ignored.
    OnTask([&] {
        for (auto& l : listeners) EventGenerator().RemoveListener(l.get());
    });
}

TEST_F(EventGeneratorFixture, RedrawPulseIsSupersededAndStopped) {
    StartWithEventGenerator();
    TestListener w(this, "w", {0});
    OnTask([&] { EventGenerator().AddListener(&w); });
    // A start at 0 ms for 100 ms, superseded at 40 ms by one of 100 ms: one event 0, at 140.
    OnTask([&] { EventGenerator().StartRedrawPulse(100); });
    ASSERT_TRUE(AdvanceVirtualTime(40));
    // The new start replaces the pending one: 40 + 100 gives 140. If the first were still alive,
    // an event at 100 would show up too.
    OnTask([&] { EventGenerator().StartRedrawPulse(100); });
    ASSERT_TRUE(AdvanceVirtualTime(200));
    // Started and stopped: nothing.
    OnTask([&] {
        // The clock is at 240 here, so this pulse would be due at about 300. The advance to 440
        // leaves ample time for it to appear if the stop failed.
        EventGenerator().StartRedrawPulse(60);
        EventGenerator().StopRedrawPulse();
    });
    ASSERT_TRUE(AdvanceVirtualTime(200));
    EXPECT_EQ(Logged(), (Lines{"w event 0 at 140", "redraw 0"}));
    OnTask([&] { EventGenerator().RemoveListener(&w); });
}

TEST_F(EventGeneratorFixture, OwnCallbacksThatAreNotRedrawPulsesGoToTheDemoStep) {
    StartWithEventGenerator();
    OnTask([&] {
        // Addressed to the EventGenerator's own mailbox with id 7, which is not the sequence of
        // the current redraw pulse, so it goes to the demo step. A delay of 0 still waits for the
        // next 20 ms interval.
        EventGenerator().RequestDelayedCallback(0, 7, EventGenerator().Mailbox());
        EventGenerator().StartRedrawPulse(0); // sequence 1, no listener: nothing shows
    });
    ASSERT_TRUE(AdvanceVirtualTime(20));
    EXPECT_EQ(Logged(), (Lines{"demo step 7"}));
}

TEST_F(EventGeneratorFixture, StartUpStepRunsOnceOnItsRegistrationNotice) {
    TestListener w(this, "w", {56});
    StartBare();
    // The listener has to be in the table before the task first runs, as event 56 is broadcast
    // just once, in the start-up step.
    OnTask([&] { EventGenerator().AddListener(&w); });
    tTask* eg = Spawn(kEventGeneratorPriority, "EventGenerator", [] { EventGeneratorTask(); });
    AsInterrupt([&] { MakeTaskReady(eg); });
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Logged(), (Lines{"w event 56 at 0", "redraw 0"}));
    // Notice 1 again (a new primary of its type), and one of another type: nothing.
    OnTask([] {
        ComponentServer().RegisterComponent(kEventGeneratorPackageId, 200, tMailboxId{7, 7});
        tMessageRef<tMsgCPNewPrimaryComponent> other;
        NewMessage(other, 5u, tMailboxId{8, 8}, tComponentAddress{});
        tMailboxRegistry::Post(EventGenerator().Mailbox(), other, kPostTimeoutMs);
    });
    // Still the two lines from start-up; a repeated step would have added another event and
    // redraw.
    EXPECT_EQ(Logged().size(), 2u);
    OnTask([&] { EventGenerator().RemoveListener(&w); });
}

TEST_F(EventGeneratorFixture, BroadcastWaitsForTheListenersOwnerLock) {
    // A window draws under its owner lock; a broadcast arriving meanwhile reaches its
    // command hook only when the drawing is done.
    StartWithEventGenerator();
    TestListener w(this, "w", {8});
    OnTask([&] { EventGenerator().AddListener(&w); });
    tTask* drawer = Spawn(100, "Drawer", [&] {
        // The guard is held across the sleep, so the lock stays taken from 0 to 100 ms.
        tMutexGuard guard(w.ownerLock);
        Note("drawing");
        TaskSleepMs(100);
        Note("drawn at " + std::to_string(ClockMilliseconds()));
    });
    AsInterrupt([&] { MakeTaskReady(drawer); });
    // The drawer must own the lock before the event is posted; otherwise the broadcast could get
    // in first and the test would show nothing.
    ASSERT_TRUE(RunUntilIdle());
    PostToEventGenerator<tMsgEGRedrawEvent>(8u);
    ASSERT_TRUE(AdvanceVirtualTime(200));
    // The event was posted at time 0 but is stamped 100, after the drawn line: the broadcast
    // waited for the lock and was not dropped.
    EXPECT_EQ(Logged(), (Lines{"drawing", "drawn at 100", "w event 8 at 100", "redraw 0"}));
    OnTask([&] { EventGenerator().RemoveListener(&w); });
}
