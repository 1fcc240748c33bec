// The timer table on its own: periods, one-shots falling due together, a full table,
// and cancels that match kind, code and requester.
#include "services/event_generator/timer_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr tMailboxId kA{3, 1};
constexpr tMailboxId kB{4, 1};

struct Sent {
    std::vector<std::string> lines;
    static void Record(void* self, const tTimerEntry& e) {
        static_cast<Sent*>(self)->lines.push_back(
            (e.kind == tTimerKind::Pulse ? "pulse " + std::to_string(e.intervalMs) : "callback " + std::to_string(e.code)) +
            " to " + std::to_string(e.requester.slot));
    }
};

// The interval counts (1..upTo) at which the table sends something.
std::vector<u32> CountsSent(tTimerTable& table, u32 upTo) {
    std::vector<u32> counts;
    for (u32 count = 1; count <= upTo; ++count) {
        Sent sent;
        table.Serve(count, &Sent::Record, &sent);
        if (!sent.lines.empty()) counts.push_back(count);
    }
    return counts;
}

} // namespace

TEST(TimerTable, PulsePeriodsAreWholeIntervalsOfAtLeastOne) {
    struct Case {
        u32 requestedMs;
        u32 storedMs;
        std::vector<u32> counts;
    };
    const Case cases[] = {
        {0, 20, {1, 2, 3, 4, 5, 6}},   {5, 20, {1, 2, 3, 4, 5, 6}}, {20, 20, {1, 2, 3, 4, 5, 6}},
        {30, 30, {1, 2, 3, 4, 5, 6}},  {40, 40, {2, 4, 6}},         {59, 59, {2, 4, 6}},
        {100, 100, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requestedMs);
        tTimerTable table;
        ASSERT_TRUE(table.AddPulse(c.requestedMs, kA, 0));
        EXPECT_EQ(table.At(0).intervalMs, c.storedMs);
        EXPECT_EQ(table.At(0).code, c.requestedMs);
        EXPECT_EQ(CountsSent(table, 6), c.counts);
    }
}

TEST(TimerTable, CallbacksRunOnceAfterTheirDelay) {
    struct Case {
        u32 delayMs;
        u32 at;
    };
    // Requested at count 10: 0 ms (and anything below 20) is due at the next interval.
    for (const Case& c : {Case{0, 11}, Case{19, 11}, Case{20, 11}, Case{39, 11}, Case{40, 12}, Case{200, 20}}) {
        SCOPED_TRACE(c.delayMs);
        tTimerTable table;
        ASSERT_TRUE(table.AddCallback(c.delayMs, 7, kA, 10));
        std::vector<u32> counts;
        for (u32 count = 11; count <= 30; ++count) {
            Sent sent;
            table.Serve(count, &Sent::Record, &sent);
            if (!sent.lines.empty()) counts.push_back(count);
        }
        EXPECT_EQ(counts, std::vector<u32>{c.at});
        EXPECT_EQ(table.Count(), 0);
    }
}

TEST(TimerTable, OneShotsDueTogetherAreAllSentWhateverTheirPlaces) {
    // Arrangements of two call-backs due at count 1 among pulses: the entry moved into a
    // removed one's place is looked at in the same pass.
    const std::vector<std::string> layouts[] = {
        {"c1", "c2"}, {"c1", "p", "c2"}, {"p", "c1", "c2"}, {"c1", "c2", "p"}, {"c1", "p", "p", "c2"},
    };
    for (const auto& layout : layouts) {
        tTimerTable table;
        int pulses = 0;
        for (const std::string& e : layout) {
            if (e == "p") {
                table.AddPulse(1000, kB, 0);
                ++pulses;
            } else {
                table.AddCallback(0, u16(e[1] - '0'), kA, 0);
            }
        }
        Sent sent;
        table.Serve(1, &Sent::Record, &sent);
        EXPECT_EQ(sent.lines, (std::vector<std::string>{"callback 1 to 3", "callback 2 to 3"}))
            << "layout of " << layout.size();
        EXPECT_EQ(table.Count(), pulses);
    }
}

TEST(TimerTable, AFullTableRefusesAndCountsSurviveWrapping) {
    tTimerTable table;
    for (int i = 0; i < tTimerTable::kCapacity; ++i) ASSERT_TRUE(table.AddPulse(20, kA, 0));
    EXPECT_FALSE(table.AddPulse(20, kA, 0));
    EXPECT_FALSE(table.AddCallback(0, 1, kA, 0));
    EXPECT_EQ(table.Count(), tTimerTable::kCapacity);

    // A call-back requested just before the count wraps is due just after it.
    tTimerTable wrap;
    wrap.AddCallback(60, 9, kA, 0xFFFFFFFE);
    Sent sent;
    wrap.Serve(0xFFFFFFFF, &Sent::Record, &sent);
    wrap.Serve(0, &Sent::Record, &sent);
    EXPECT_TRUE(sent.lines.empty());
    wrap.Serve(1, &Sent::Record, &sent);
    EXPECT_EQ(sent.lines, std::vector<std::string>{"callback 9 to 3"});
}

TEST(TimerTable, CancelsMatchKindCodeAndRequester) {
    // A pulse of 40 ms and a call-back with cookie 40, both of requester A: cancelling
    // the call-back must leave the pulse, and the other way round.
    struct Case {
        tTimerKind kind;
        u32 code;
        tMailboxId requester;
        bool removed;
        tTimerKind left;
    };
    const Case cases[] = {
        {tTimerKind::Callback, 40, kA, true, tTimerKind::Pulse},
        {tTimerKind::Pulse, 40, kA, true, tTimerKind::Callback},
        {tTimerKind::Callback, 41, kA, false, tTimerKind::Pulse},
        {tTimerKind::Pulse, 40, kB, false, tTimerKind::Pulse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        tTimerTable table;
        table.AddPulse(40, kA, 0);
        table.AddCallback(100, 40, kA, 0);
        EXPECT_EQ(table.Cancel(c.kind, c.code, c.requester), c.removed);
        if (c.removed) {
            ASSERT_EQ(table.Count(), 1);
            EXPECT_EQ(table.At(0).kind, c.left);
        } else {
            EXPECT_EQ(table.Count(), 2);
        }
    }
}
