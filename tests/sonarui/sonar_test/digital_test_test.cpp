// The digital test's limits and the message it builds.
#include "sonarui/sonar_test/digital_test.h"

#include "sonar_test_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace digital_test_test {

namespace {

// Feeds hand-made readings to RunDigitalTest and checks the verdict and the text it returns, with
// no unit booted. Most cases start from kGood, which passes, and change a reading or the model, so
// a changed result can be traced to that change. Messages pass through Text first, which turns
// them into UTF-8 for comparison.
std::string Text(const tString& s) { return SonarTestText(s); }

// Readings the fixture's values give: every check passes.
constexpr tDigitalReadings kGood{50.0f, 60.0f, 99.0f, 10.0f, 13.5f};
constexpr tDigitalTestModel kModel{0, 2, 4, 4};

TEST(DigitalTest, LimitsOfDepthSpeedAndVoltage) {
    struct tCase {
        f32 tDigitalReadings::*field;
        f32 value;
        bool passes;
        const char* failure;
    };
    const tCase cases[] = {
        {&tDigitalReadings::speed, 59.0f, false, "Speed out of spec"},
        {&tDigitalReadings::speed, 61.0f, false, "Speed out of spec"},
        {&tDigitalReadings::speed, 60.0f, true, ""},
        {&tDigitalReadings::depth, 49.0f, true, ""},
        {&tDigitalReadings::depth, 51.0f, true, ""},
        {&tDigitalReadings::depth, 48.9f, false, "Depth out of spec"},
        {&tDigitalReadings::voltage, 12.8f, false, "Voltage out of spec"},
        {&tDigitalReadings::voltage, 14.2f, false, "Voltage out of spec"},
        {&tDigitalReadings::voltage, 13.5f, true, ""},
        {&tDigitalReadings::temp1, 95.0f, false, "Temp 1 out of spec"},
        {&tDigitalReadings::temp2, 14.0f, false, "Temp 2 out of spec"},
        {&tDigitalReadings::temp2, 13.9f, true, ""},
    };
    for (const tCase& c : cases) {
        tDigitalReadings r = kGood;
        // The member pointer replaces one reading in a fresh copy, so no case inherits an earlier
        // case's value.
        r.*c.field = c.value;
        const tDigitalTestResult result = RunDigitalTest(r, kModel, 0);
        EXPECT_EQ(result.passed, c.passes) << c.value;
        if (!c.passes) {
            EXPECT_EQ(Text(result.message).substr(0, std::string(c.failure).size()), c.failure);
        }
    }
}

TEST(DigitalTest, TheLastFailureNamesTheMessageAndEveryReadingFollows) {
    tDigitalReadings r{48.0f, 70.0f, 20.0f, 30.0f, 11.7f};
    // Readings print in tenths without a decimal point: 48.0 becomes 480 and 11.7 becomes 117.
    EXPECT_EQ(Text(RunDigitalTest(r, kModel, 0).message),
              "Voltage out of spec\n480 Depth\n700 Speed\n117 Voltage\n200 Temp1\n300 Temp2");
    // Each repair removes the failure being named and uncovers the next: voltage hides depth,
    // depth hides speed, and speed hides the temperatures, which share one line when both fail.
    r.voltage = 13.5f;
    EXPECT_EQ(Text(RunDigitalTest(r, kModel, 0).message).substr(0, 18), "Depth out of spec\n");
    r.depth = 50.0f;
    EXPECT_EQ(Text(RunDigitalTest(r, kModel, 0).message).substr(0, 18), "Speed out of spec\n");
    r.speed = 60.0f;
    EXPECT_EQ(Text(RunDigitalTest(r, kModel, 0).message).substr(0, 23), "Temp 1 & 2 out of spec\n");
}

TEST(DigitalTest, OneTemperatureInputAndTheOtherSonarVariant) {
    // Option level 1: temperature 2 passes whatever it reads, one "Temp" line.
    tDigitalReadings r = kGood;
    r.temp2 = -40.0f;
    EXPECT_TRUE(RunDigitalTest(r, {0, 1, 4, 4}, 0).passed);
    r.temp1 = 0.0f;
    EXPECT_EQ(Text(RunDigitalTest(r, {0, 1, 4, 4}, 0).message),
              "Temp 1 out of spec\n500 Depth\n600 Speed\n135 Voltage\n0 Temp");
    // Another variant: temperature 1 within 50..100, exclusive.
    r.temp1 = 75.0f;
    // Temperature 2 is still -40 and is judged again at option level 2; it passes because it lies
    // below its upper limit.
    EXPECT_TRUE(RunDigitalTest(r, {1, 2, 4, 4}, 0).passed);
    r.temp1 = 100.0f;
    EXPECT_FALSE(RunDigitalTest(r, {1, 2, 4, 4}, 0).passed);
}

} // namespace

} // namespace digital_test_test
