// The six lists: room for three, removal, clearing, and each notice's broadcast.
#include "sonar_messages_fixture.h"

#include "tests/sonar/chart/chart_fixture.h"
#include "sonar/chart/chart_table.h"

#include <functional>

namespace subscriber_lists_test {

using namespace sonartest;

namespace {

// Exercises the subscriber lists from adding to broadcasting. A table of add calls lets one test
// put all six lists through the same limit, removal and clearing checks. The other tests broadcast
// to real mailboxes and drain them, which shows the order of the notices, the code each carries
// and what happens when a mailbox is full. An entry is known by its code and mailbox together, and
// a chart entry also holds the chart that the chart table looks for when it removes one.
struct tListCase {
    const char* name;
    tSonarNotice list;
    // Hides the extra arguments that chart and range-cell clients need, so the shared test can add
    // to each list with just a code and a mailbox.
    std::function<bool(tSonarSubscriberLists&, u16, tMailboxId)> add;
};

// The null chart will do here because these entries are only counted, matched and removed. A new
// list needs a row of its own to be covered by the shared test.
const tListCase kLists[] = {
    {"chart", tSonarNotice::ChartUpdate,
     [](tSonarSubscriberLists& l, u16 c, tMailboxId m) { return l.AddChartClient(c, m, {nullptr, 1, 2}); }},
    {"depth", tSonarNotice::NewDepth,
     [](tSonarSubscriberLists& l, u16 c, tMailboxId m) { return l.AddDepthClient(c, m); }},
    {"temperature", tSonarNotice::NewTemperature,
     [](tSonarSubscriberLists& l, u16 c, tMailboxId m) { return l.AddTemperatureClient(c, m); }},
    {"water speed", tSonarNotice::NewWaterSpeed,
     [](tSonarSubscriberLists& l, u16 c, tMailboxId m) { return l.AddWaterSpeedClient(c, m); }},
    {"range cell", tSonarNotice::RangeCell,
     [](tSonarSubscriberLists& l, u16 c, tMailboxId m) { return l.AddRangeCellClient(c, m, 240, 0); }},
    {"sensitivity", tSonarNotice::NewSensitivity,
     [](tSonarSubscriberLists& l, u16 c, tMailboxId m) { return l.AddSensitivityClient(c, m); }},
};

} // namespace

TEST_F(SonarMessages, EveryListHoldsThreeAndRemovesOnlyWhatItHolds) {
    tMailbox& a = NewBox();
    tMailbox& b = NewBox();
    for (const tListCase& c : kLists) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.add(*lists_, 1, a.Id()));
        EXPECT_TRUE(c.add(*lists_, 2, a.Id()));
        // Code 1 again, but with another mailbox, so this is a separate entry and not a duplicate.
        EXPECT_TRUE(c.add(*lists_, 1, b.Id()));
        EXPECT_FALSE(c.add(*lists_, 3, b.Id())) << "a fourth subscriber";
        // The reference is to the live list, so the counts below follow each add and removal.
        const tSubscriberList& list = lists_->List(c.list);
        ASSERT_EQ(list.Count(), 3);

        EXPECT_FALSE(lists_->Remove(c.list, 3, b.Id())) << "the refused one is not there";
        EXPECT_FALSE(lists_->Remove(c.list, 2, b.Id())) << "right code, other mailbox";
        EXPECT_EQ(list.Count(), 3);
        // Entries stay in the order they were added, and the failed removals have not disturbed
        // them.
        EXPECT_EQ(list.At(0).code, 1u);
        EXPECT_EQ(list.At(1).code, 2u);
        EXPECT_EQ(list.At(2).mailbox, b.Id());

        // Takes out only code 1 at the first mailbox; code 1 at the second stays, which leaves
        // two.
        EXPECT_TRUE(lists_->Remove(c.list, 1, a.Id()));
        EXPECT_EQ(list.Count(), 2);
        EXPECT_FALSE(lists_->Remove(c.list, 1, a.Id()));
        EXPECT_TRUE(c.add(*lists_, 4, b.Id())) << "room again";
    }
    // Each list holds three entries again at this point, so clearing has something to free in all
    // of them.
    lists_->Clear();
    for (const tListCase& c : kLists) EXPECT_EQ(lists_->List(c.list).Count(), 0) << c.name;
    // Heap balance (the fixture) shows that the chart and range-cell payloads went.
}

TEST_F(SonarMessages, ChartClientKeepsItsViewAndWordsUntilTheChartGoes) {
    tMailbox& box = NewBox();
    tSonarChartRef chart = charttest::MakeChart(10, 10);
    tSonarChartRef other = charttest::MakeChart(10, 10);
    ASSERT_TRUE(lists_->AddChartClient(9, box.Id(), {chart.Get(), 5, 6}));
    // A second subscription to the same chart, so that removing the chart has to drop more than
    // one entry.
    ASSERT_TRUE(lists_->AddChartClient(8, box.Id(), {chart.Get(), 7, 8}));
    ASSERT_TRUE(lists_->AddChartClient(7, box.Id(), {other.Get(), 0, 0}));
    // Entry 0 is the first one added, code 9, so its words must be 5 and 6.
    const tChartInfo* client = tSonarSubscriberLists::ChartClientOf(lists_->List(tSonarNotice::ChartUpdate).At(0));
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->chart.Get(), chart.Get());
    EXPECT_EQ(client->first, 5u);
    EXPECT_EQ(client->second, 6u);
    // The chart table's removal of a chart finds its subscriptions in the same payloads.
    tChartTable table;
    ASSERT_TRUE(table.Add(chart.Get()));
    ASSERT_TRUE(table.Add(other.Get()));
    // Drops codes 9 and 8, which both view this chart, and leaves code 7 on the other one.
    table.Remove(chart.Get(), lists_->ChartUpdates());
    ASSERT_EQ(lists_->List(tSonarNotice::ChartUpdate).Count(), 1);
    EXPECT_EQ(tSonarSubscriberLists::ChartClientOf(lists_->List(tSonarNotice::ChartUpdate).At(0))->chart.Get(),
              other.Get());
    table.Remove(other.Get(), lists_->ChartUpdates());
}

TEST_F(SonarMessages, FourthDepthSubscriberGetsNoNotices) {
    tMailbox& box = NewBox();
    tMailbox& refused = NewBox();
    // Fills the list with codes 10, 11 and 12 for one mailbox, so a single broadcast must queue
    // three notices there.
    for (u16 code = 10; code < 13; ++code) ASSERT_TRUE(lists_->AddDepthClient(code, box.Id()));
    EXPECT_FALSE(lists_->AddDepthClient(99, refused.Id()));

    tSonarDepths depths{{12.5f, 1}, {30.0f, 0}};
    lists_->BroadcastNewDepth(depths, 3, 4);

    // A refused add must leave no trace, so the broadcast does not reach this mailbox.
    EXPECT_EQ(refused.Count(), 0);
    std::vector<tMessageRef<>> got = Drain(box);
    ASSERT_EQ(got.size(), 3u);
    for (u16 i = 0; i < 3; ++i) {
        const auto& n = As<tMsgSNNewDepth>(got[i], kMsgSNNewDepth);
        EXPECT_EQ(n.code, 10 + i) << "each entry in order, with its own code";
        EXPECT_EQ(n.depth, 12.5f);
        EXPECT_EQ(n.valid, 1);
        EXPECT_EQ(n.alternateDepth, 30.0f);
        EXPECT_EQ(n.alternateValid, 0);
        EXPECT_EQ(n.channelB, 3u);
        EXPECT_EQ(n.channelC, 4u);
    }
}

TEST_F(SonarMessages, EachNoticeCarriesItsPayload) {
    tMailbox& box = NewBox();
    // Empty braces leave the chart client without a chart; the update notice is sent all the same.
    lists_->AddChartClient(1, box.Id(), {});
    lists_->AddTemperatureClient(2, box.Id());
    lists_->AddWaterSpeedClient(3, box.Id());
    lists_->AddSensitivityClient(4, box.Id());

    // All four subscriptions share one mailbox, so the order of these broadcasts fixes which
    // notice is found at each index below.
    lists_->BroadcastChartUpdate();
    tSonarTemperatures t{{{9.5f, 1}, {0, 0}, {11.25f, 1}}};
    lists_->BroadcastNewTemperature(t);
    lists_->BroadcastNewWaterSpeed({4.5f, 1});
    tSonarSensitivities s{{{1, 2, 3}, {40, 50, 60}}};
    lists_->BroadcastNewSensitivity(s);

    std::vector<tMessageRef<>> got = Drain(box);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(As<tMsgSNChartUpdate>(got[0], kMsgSNChartUpdate).code, 1);
    const auto& temperature = As<tMsgSNNewTemperature>(got[1], kMsgSNNewTemperature);
    EXPECT_EQ(temperature.code, 2);
    EXPECT_EQ(temperature.temperatures, t);
    const auto& speed = As<tMsgSNNewWaterSpeed>(got[2], kMsgSNNewWaterSpeed);
    EXPECT_EQ(speed.code, 3);
    EXPECT_EQ(speed.speed, 4.5f);
    EXPECT_EQ(speed.valid, 1);
    const auto& sensitivity = As<tMsgSNNewSensitivity>(got[3], kMsgSNNewSensitivity);
    EXPECT_EQ(sensitivity.code, 4);
    EXPECT_EQ(sensitivity.sensitivities, s);
}

TEST_F(SonarMessages, FullSubscriberMissesNoticesUntilItDrains) {
    tMailbox& busy = NewBox();
    tMailbox& idle = NewBox();
    lists_->AddChartClient(1, busy.Id(), {});
    lists_->AddChartClient(2, idle.Id(), {});
    // Leaves the mailbox one short of the backlog of 100. The filler messages are not sonar
    // notices, which shows that the limit counts whatever is queued.
    for (int i = 0; i < kSonarNoticeBacklog - 1; ++i) {
        tMessageRef<> other;
        ASSERT_TRUE(NewMessage(other, 5u, u16(1)));
        ASSERT_EQ(tMailboxRegistry::Post(busy.Id(), other, 12000), 0);
    }
    lists_->BroadcastChartUpdate(); // 99 queued: still room
    EXPECT_EQ(busy.Count(), 100);
    lists_->BroadcastChartUpdate(); // 100 queued: missed
    lists_->BroadcastChartUpdate();
    EXPECT_EQ(busy.Count(), 100);
    EXPECT_EQ(idle.Count(), 3) << "the others still get every notice";

    Drain(busy);
    // Missing notices did not end the subscription. The two that were missed are not sent later
    // either, so just one arrives.
    lists_->BroadcastChartUpdate();
    std::vector<tMessageRef<>> got = Drain(busy);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(As<tMsgSNChartUpdate>(got[0], kMsgSNChartUpdate).code, 1);
    Drain(idle);
}

TEST_F(SonarMessages, RequestsAndCycleStepsHaveTheirIds) {
    struct tCase {
        // A reference to the base message, so that seven different message types fit in one table.
        tMessageRef<> message;
        u16 id;
    };
    tMessageRef<tMsgSNScrollChart> scroll;
    tMessageRef<tMsgSNSimulateColumn> simulate;
    tMessageRef<tMsgSNSpeedUpdate> speed;
    tMessageRef<tMsgSNTemperatureUpdate> temperature;
    tMessageRef<tMsgSNDepthUpdate> depth;
    tMessageRef<tMsgSNSetSonarServerOptions> options;
    tMessageRef<tMsgSNSetStandbyMode> standby;
    // Each message must exist before the loop below reads through its reference, so one failed
    // creation stops the test here.
    ASSERT_TRUE(NewMessage(scroll) && NewMessage(simulate) && NewMessage(speed, tSonarReading{1, 1}) &&
                NewMessage(temperature, tSonarTemperatures{}) && NewMessage(depth, 2.0f, u8(1), 1u) &&
                NewMessage(options, u8(1)) && NewMessage(standby, u8(1)));
    // The ids are written as plain numbers, not taken from the named constants, so changing a
    // constant by mistake makes this test fail.
    const tCase cases[] = {{scroll, 4}, {simulate, 24}, {speed, 25}, {temperature, 26},
                           {depth, 27}, {options, 69},  {standby, 70}};
    for (const tCase& c : cases) {
        EXPECT_EQ(c.message->packageId, 18u);
        EXPECT_EQ(c.message->messageId, c.id);
        EXPECT_FALSE(c.message->IsRequest());
    }
}

} // namespace subscriber_lists_test
