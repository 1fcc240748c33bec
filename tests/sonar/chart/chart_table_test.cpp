/*
 * Tests the table of live charts together with the list of update subscriptions that refer to
 * them. Removing a chart drops the table's reference and also each subscription whose payload
 * names the chart, and the reference counts show that nothing is left behind. The tests also cover
 * the search for a channel's primary view and the call by which a chart asks its registry to
 * forget it.
 */
#include "tests/sonar/chart/chart_fixture.h"
#include "sonar/chart/chart_info.h"
#include "sonar/chart/chart_table.h"

#include "kernel/kernel_lock.h"

namespace chart_table_test {

namespace {

using namespace charttest;

// A chart update subscription as the server makes it: a tChartInfo payload naming the
// chart, one reference handed to the list.
void Subscribe(tSubscriberList& list, u16 mailbox, const tSonarChartRef& chart) {
    // The reference for the list is taken under the kernel lock, before Add. DeleteChartInfo goes
    // along so that the list can dispose of the payload, and with it the chart reference, when the
    // entry is dropped.
    auto* info = new tChartInfo;
    info->chart = chart;
    KernelLock();
    AddRef(info);
    KernelUnlock();
    EXPECT_TRUE(list.Add(0, tMailboxId{mailbox, 1}, info, DeleteChartInfo));
}

TEST(ChartTable, HoldsFourChartsAndRemovesByMovingTheLast) {
    tChartTable table;
    tSubscriberList updates(8);
    tSonarChartRef charts[5];
    for (auto& c : charts) c = MakeChart(10, 10);
    for (i32 i = 0; i < 4; ++i) EXPECT_TRUE(table.Add(charts[i].Get()));
    EXPECT_FALSE(table.Add(charts[4].Get()));
    // One reference is held by the array and one by the table.
    EXPECT_EQ(ReferenceCount(charts[0].Get()), 2);

    // The last chart fills the gap, so the order changes: 0, 1, 2, 3 without 1 becomes 0, 3, 2.
    table.Remove(charts[1].Get(), updates);
    ASSERT_EQ(table.Count(), 3);
    EXPECT_EQ(table.At(0), charts[0].Get());
    EXPECT_EQ(table.At(1), charts[3].Get());
    EXPECT_EQ(table.At(2), charts[2].Get());
    EXPECT_EQ(table.At(3), nullptr);
    EXPECT_EQ(ReferenceCount(charts[1].Get()), 1);
}

TEST(ChartTable, RemovingAChartDropsEveryUpdateSubscriptionNamingIt) {
    tChartTable table;
    tSubscriberList updates(8);
    tSonarChartRef kept = MakeChart(10, 10);
    tSonarChartRef gone = MakeChart(10, 10);
    table.Add(kept.Get());
    // Subscriptions naming the chart first, last and side by side.
    Subscribe(updates, 1, gone);
    Subscribe(updates, 2, kept);
    // Two neighbours to be removed: a scan that steps on after closing a gap would miss the
    // second.
    Subscribe(updates, 3, gone);
    Subscribe(updates, 4, gone);
    Subscribe(updates, 5, kept);
    Subscribe(updates, 6, gone);
    // Not in the table: its subscriptions go all the same.
    table.Remove(gone.Get(), updates);
    EXPECT_EQ(table.Count(), 1);
    ASSERT_EQ(updates.Count(), 2);
    for (i16 i = 0; i < updates.Count(); ++i)
        EXPECT_EQ(static_cast<const tChartInfo*>(updates.At(i).payload)->chart.Get(), kept.Get());
    // The local reference is the one left, so the four dropped payloads gave theirs back.
    EXPECT_EQ(ReferenceCount(gone.Get()), 1);
    updates.Clear();
}

class tRecordingRegistry : public tChartRegistry {
public:
    void RemoveChart(tSonarChart* chart) override { removed = chart; }
    tSonarChart* removed = nullptr;
};

TEST(ChartTable, DestroyAsksTheRegistryToForgetTheChart) {
    tRecordingRegistry registry;
    tSonarChartRef chart = MakeChart(10, 10);
    chart->Destroy(); // no registry: nothing
    chart->SetRegistry(&registry);
    chart->Destroy();
    EXPECT_EQ(registry.removed, chart.Get());
}

TEST(ChartTable, FirstPrimaryOfAChannel) {
    tChartTable table;
    tSonarChartRef primary0 = MakePrimary(30, 0, 0);
    tSonarChartRef derived1 = MakeDerived(primary0, 10);
    derived1->SetChannel(1);
    tSonarChartRef primary1 = MakePrimary(40, 0, 0);
    primary1->SetChannel(1);
    table.Add(primary0.Get());
    table.Add(derived1.Get());
    table.Add(primary1.Get());
    // Receives how many table entries the search examined, whether or not it found one.
    u16 looked = 0;
    EXPECT_EQ(table.FirstPrimary(1, looked), primary1.Get());
    // Entry 0 has the wrong channel and entry 1 is a derived view, so the match is the third one
    // looked at.
    EXPECT_EQ(looked, 3);
    EXPECT_EQ(table.FirstPrimary(0, looked), primary0.Get());
    EXPECT_EQ(looked, 1);
    EXPECT_EQ(table.FirstPrimary(2, looked), nullptr);
    // A failed search has gone through the whole table.
    EXPECT_EQ(looked, 3);
}

} // namespace

} // namespace chart_table_test
