// The Tests server's supply monitor: the timer's readings averaged, the minimum over bins,
// the supply flag and the battery box.
#include "factory/tests_package/tests_package.h"

#include "kernel/clock.h"
#include "windows/group_manager/group_manager_hooks.h"

#include <gtest/gtest.h>

namespace {

class tFixedClock : public tClock {
public:
    u32 NowMs() override { return now; }
    void SleepUntil(u32 deadline) override { now = deadline; }
    u32 now = 0;
};

class SupplyMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildTestsServer();
        SetActiveClock(&clock);
    }
    void TearDown() override {
        SetActiveClock(&RealClock());
        BuildTestsServer();
    }
    tFixedClock clock;
};

TEST_F(SupplyMonitorTest, ReadsTheStartValueUntilTheFirstTickThenTheAverage) {
    tPackageTests tests;
    f32 volts = 0;
    u8 flag = 0;
    tests.GetSupplyVoltage(&volts, &flag);
    EXPECT_FLOAT_EQ(volts, 14.70f);
    EXPECT_EQ(flag, 1);

    tTestsServer::Tick(1170, kSupplyAverage);
    tests.GetSupplyVoltage(&volts, &flag);
    EXPECT_FLOAT_EQ(volts, 11.70f);
    u32 hundredths = 0;
    tests.GetStatus(&hundredths, &flag);
    EXPECT_EQ(hundredths, 1170u);
    EXPECT_EQ(flag, 1);

    // The first sample filled all ten slots; the mean is truncated: one 1179 among nine
    // 1170s still reads 1170, ten of them 1179.
    tTestsServer::Tick(1179, kSupplyAverage);
    EXPECT_EQ(tTestsServer::SupplyVoltage(), 1170u);
    for (int i = 0; i < 9; ++i) tTestsServer::Tick(1179, kSupplyAverage);
    EXPECT_EQ(tTestsServer::SupplyVoltage(), 1179u);
    // Any mode other than 1 and 2 averages too.
    for (int i = 0; i < 10; ++i) tTestsServer::Tick(1300, 7);
    EXPECT_EQ(tTestsServer::SupplyVoltage(), 1300u);
}

TEST_F(SupplyMonitorTest, AnAverageTickClearsTheBatteryWarningWhileSupplied) {
    struct tCase {
        u8 low, missing;
        u32 state;
    };
    for (const tCase& c : {tCase{0, 0, kBatteryFine}, tCase{0, 1, kBatteryFine}, tCase{1, 0, kBatteryLow},
                           tCase{1, 1, kBatteryMissing}}) {
        SCOPED_TRACE(testing::Message() << int(c.low) << int(c.missing));
        tTestsServer::SetBatteryBytes(c.low, c.missing);
        EXPECT_EQ(tTestsServer::BatteryState(), c.state);
        tTestsServer::Tick(1350, kSupplyAverage);
        EXPECT_EQ(tTestsServer::BatteryState(), kBatteryFine);
    }
    // Mode 2 only clears the warning: the reading stays.
    tTestsServer::SetBatteryBytes(1, 0);
    tTestsServer::Tick(900, kSupplyFlagOnly);
    EXPECT_EQ(tTestsServer::BatteryState(), kBatteryFine);
    EXPECT_EQ(tTestsServer::SupplyVoltage(), 1350u);
    // Mode 1 with the supply present leaves the reading alone as well.
    tTestsServer::Tick(900, kSupplyMinimum);
    EXPECT_EQ(tTestsServer::SupplyVoltage(), 1350u);
}

TEST_F(SupplyMonitorTest, TheMinimumIsTheSampleUntilTwelveSecondsThenTheLowestBin) {
    tTestsServer::ResetBins(2000);
    clock.now = 12000;
    tTestsServer::AddBinSample(1200);
    EXPECT_EQ(tTestsServer::MinimumVoltage(1500), 1500u);
    clock.now = 12001;
    EXPECT_EQ(tTestsServer::MinimumVoltage(1500), 1200u);
    EXPECT_EQ(tTestsServer::MinimumVoltage(1100), 1100u);
    // Samples below 100 are not binned.
    tTestsServer::AddBinSample(99);
    EXPECT_EQ(tTestsServer::MinimumVoltage(1500), 1200u);
}

TEST_F(SupplyMonitorTest, AFullBinStartsTheNextWithItsLastSample) {
    tTestsServer::ResetBins(5000);
    clock.now = 20000;
    // Bin 0 takes 25 samples (its minimum 1000), then bin 1 starts with the 25th.
    for (int i = 0; i < 24; ++i) tTestsServer::AddBinSample(u32(1000 + i));
    tTestsServer::AddBinSample(3000);
    EXPECT_EQ(tTestsServer::MinimumVoltage(9999), 1000u);
    // Five more bins later bin 0 was restarted and its 1000 is gone.
    for (int i = 0; i < 4 * 25; ++i) tTestsServer::AddBinSample(3000);
    EXPECT_EQ(tTestsServer::MinimumVoltage(9999), 3000u);
}

} // namespace
