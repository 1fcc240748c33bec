// The EventGenerator's task on the virtual clock: the 20 ms tick, pulses and delayed
// call-backs as clients see them, a backlog that drops ticks, the elapsed counters.
#include "tests/services/event_generator_fixture.h"

#include "services/event_generator/package_event_generator.h"

#include <string>
#include <vector>

using Lines = std::vector<std::string>;

namespace {

Lines Matching(const Lines& lines, const std::string& prefix) {
    Lines out;
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

} // namespace

TEST_F(EventGeneratorFixture, PulsesAndCallbacksArriveOnTheIntervals) {
    StartWithEventGenerator();
    const tMailboxId a = StartClient("A");
    // At time 0: pulses of 5 and 30 ms (both every 20 ms), one of 60 ms, and call-backs
    // of 0 ms (the next interval) and 50 ms (two intervals).
    PostToEventGenerator<tMsgEGRequestPulseUpdate>(5u, a);
    PostToEventGenerator<tMsgEGRequestPulseUpdate>(30u, a);
    PostToEventGenerator<tMsgEGRequestPulseUpdate>(60u, a);
    PostToEventGenerator<tMsgEGRequestDelayedCallback>(0u, u16(11), a);
    PostToEventGenerator<tMsgEGRequestDelayedCallback>(50u, u16(12), a);
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_TRUE(AdvanceVirtualTime(120));
    EXPECT_EQ(Matching(Logged(), "A pulse 20 "), (Lines{"A pulse 20 at 20", "A pulse 20 at 40", "A pulse 20 at 60",
                                                       "A pulse 20 at 80", "A pulse 20 at 100", "A pulse 20 at 120"}));
    EXPECT_EQ(Matching(Logged(), "A pulse 30 "), (Lines{"A pulse 30 at 20", "A pulse 30 at 40", "A pulse 30 at 60",
                                                       "A pulse 30 at 80", "A pulse 30 at 100", "A pulse 30 at 120"}));
    EXPECT_EQ(Matching(Logged(), "A pulse 60 "), (Lines{"A pulse 60 at 60", "A pulse 60 at 120"}));
    EXPECT_EQ(Matching(Logged(), "A callback"), (Lines{"A callback 11 at 20", "A callback 12 at 40"}));

    // Cancels: one that matches nothing changes nothing; the 30 ms pulse stops.
    PostToEventGenerator<tMsgEGCancelPulseUpdate>(31u, a);
    PostToEventGenerator<tMsgEGCancelDelayedCallback>(u16(30), a);
    PostToEventGenerator<tMsgEGCancelPulseUpdate>(30u, a);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Read([] { return EventGenerator().TimerCount(); }), 2);
}

TEST_F(EventGeneratorFixture, TheClientObjectPostsRequests) {
    StartWithEventGenerator();
    const tMailboxId a = StartClient("A");
    OnTask([&] {
        tPackageEventGenerator eg;
        EXPECT_EQ(eg.RequestDelayedCallback(40, 0xBEEF, a), 0);
        EXPECT_EQ(eg.RequestPulseUpdate(100, a), 0);
        EXPECT_EQ(eg.CancelPulseUpdate(100, a), 0);
    });
    ASSERT_TRUE(AdvanceVirtualTime(200));
    EXPECT_EQ(Matching(Logged(), "A "), (Lines{"A callback 48879 at 40"}));
}

TEST_F(EventGeneratorFixture, AFullMailboxDropsTicksInsteadOfQueueingThem) {
    // Nobody serves the mailbox: the tick stops posting at 100 waiting messages.
    StartBare();
    tMailbox* box = nullptr;
    OnTask([&] { box = new tMailbox; });
    EventGenerator().SetMailbox(box->Id());
    SetTick20msHook(&tEventGeneratorServer::Tick20ms);
    ASSERT_TRUE(AdvanceVirtualTime(1000));
    EXPECT_EQ(box->Count(), 50);
    ASSERT_TRUE(AdvanceVirtualTime(3000));
    EXPECT_EQ(box->Count(), kIntervalBacklogLimit);
    // Drained, it takes one per tick again.
    OnTask([&] {
        tMessageRef<> m;
        while (box->Poll(m) == 0) {}
    });
    ASSERT_TRUE(AdvanceVirtualTime(100));
    EXPECT_EQ(box->Count(), 5);
    EventGenerator().SetMailbox(kNoMailbox);
    OnTask([&] { delete box; });
}

TEST_F(EventGeneratorFixture, ElapsedCountersRunPauseAndSaturate) {
    StartBare();
    SetTick20msHook(&tEventGeneratorServer::Tick20ms); // no mailbox: nothing is posted
    EventGenerator().PauseElapsed(1, true);
    EventGenerator().SetElapsedMs(2, 0xFFFFFFF0);
    ASSERT_TRUE(AdvanceVirtualTime(1000));
    EXPECT_EQ(EventGenerator().ElapsedMs(0), 1000u);
    EXPECT_EQ(EventGenerator().ElapsedMs(1), 0u);
    EXPECT_EQ(EventGenerator().ElapsedMs(2), 0xFFFFFFFFu);
    EventGenerator().PauseElapsed(1, false);
    ASSERT_TRUE(AdvanceVirtualTime(100));
    EXPECT_EQ(EventGenerator().ElapsedMs(1), 100u);
    EXPECT_EQ(EventGenerator().ElapsedMs(3), 0u) << "no fourth counter";
}
