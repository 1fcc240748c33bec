// The sensitivity curve and its inverse, with the clip floors of the frequency indexes.
#include "sonar/gain/sensitivity_gain.h"

#include <gtest/gtest.h>

#include "sonar/gain/auto_sensitivity.h"
#include "sonar/gain/channel_clip_table.h"

namespace {

class SensitivityGain : public ::testing::Test {
protected:
    void SetUp() override { ResetChannelClipTable(); }
    void TearDown() override { ResetChannelClipTable(); }
};

TEST_F(SensitivityGain, CurveAndInverseAtTheirCorners) {
    struct tCase {
        i32 sensitivity;
        u8 gain;
    };
    // 101 - s above 70; 31 + 223 (70 - s) / 70 at 70 and below.
    const tCase cases[] = {{100, 1}, {71, 30}, {70, 31}, {0, 254}};
    for (u32 f = 0; f < 5; ++f) {
        for (const tCase& c : cases) {
            EXPECT_EQ(SensitivityToGain(c.sensitivity, f), c.gain) << c.sensitivity << " f " << f;
            EXPECT_EQ(GainToSensitivity(c.gain, f), c.sensitivity) << int(c.gain) << " f " << f;
        }
    }
    // Both truncate toward zero between the corners, so a round trip may drift by one.
    EXPECT_EQ(SensitivityToGain(35, 0), 142);  // 31 + 7805 / 70
    EXPECT_EQ(GainToSensitivity(142, 0), 36);  // 70 - 7770 / 223
    EXPECT_EQ(SensitivityToGain(1, 0), 250);
    EXPECT_EQ(GainToSensitivity(250, 0), 2);
    EXPECT_EQ(GainToSensitivity(253, 0), 1);   // 70 - 15540 / 223
    EXPECT_EQ(GainToSensitivity(255, 0), 0);
}

TEST_F(SensitivityGain, ClipFloorRaisesTheGainOfItsFrequencyOnly) {
    SetClipFloor(2, 40);
    EXPECT_EQ(GetClipFloor(2), 40);
    EXPECT_EQ(SensitivityToGain(100, 2), 40);
    EXPECT_EQ(SensitivityToGain(100, 1), 1);
    EXPECT_EQ(SensitivityToGain(0, 2), 254); // above the floor: unchanged
    // The inverse reads the gain raised to the floor: 70 + (31 - 40) x 70 / 223.
    EXPECT_EQ(GainToSensitivity(1, 2), 68);
    EXPECT_EQ(GainToSensitivity(1, 1), 100);
    // The twins take the floor passed in, not the table's.
    EXPECT_EQ(SensitivityToGainWithFloor(100, 2, 0), 1);
    EXPECT_EQ(SensitivityToGainWithFloor(100, 1, 90), 90);
    EXPECT_EQ(GainToSensitivityWithFloor(1, 2, 0), 100);
    EXPECT_EQ(GainToSensitivityWithFloor(1, 1, 31), 70);
}

TEST_F(SensitivityGain, FrequencyOutOfRangeUsesEntryZero) {
    SetClipFloor(0, 50);
    EXPECT_EQ(GetClipFloor(5), 50);
    EXPECT_EQ(GetClipFloor(0xFFFFFFFFu), 50);
    EXPECT_EQ(SensitivityToGain(100, 9), 50);
    SetClipFloor(7, 60); // writes entry 0
    EXPECT_EQ(GetClipFloor(0), 60);
    EXPECT_EQ(GetClipFloor(1), 1);
}

TEST_F(SensitivityGain, SensitivitiesOutsideThePercentRangeFollowTheFormulas) {
    // Not rejected: 101 - 110 taken as a byte, and 31 + 223 x 140 / 70 = 477 as a byte.
    EXPECT_EQ(SensitivityToGain(110, 0), u8(101 - 110));
    EXPECT_EQ(SensitivityToGain(-70, 0), u8(477));
    // Far outside: no overflow before the byte cut.
    EXPECT_EQ(SensitivityToGain(-2000000000, 0), u8(31 + (223LL * 2000000070LL) / 70));
    EXPECT_EQ(SensitivityToGain(2000000000, 0), u8(101LL - 2000000000LL));
    EXPECT_EQ(GainToSensitivity(0, 0), 100); // raised to the floor of 1
    EXPECT_EQ(GainToSensitivity(1000, 0), 70 + ((31 - 1000) * 70) / 223);
    EXPECT_EQ(GainToSensitivity(-5, 0), 100);
}

TEST_F(SensitivityGain, ClipTableStartsAsTheStoredImageUntilReset) {
    RestoreChannelClipImage();
    for (u32 f = 0; f < 5; ++f) {
        EXPECT_EQ(GetChannelClipEntry(f).floor, 0);
        EXPECT_EQ(GetChannelClipEntry(f).ceiling, 245);
    }
    EXPECT_EQ(SensitivityToGain(100, 0), 1);
    EXPECT_EQ(GainToSensitivity(0, 0), 101); // floor 0: nothing raises a gain of 0
    ResetChannelClipTable();
    for (u32 f = 0; f < 5; ++f) {
        EXPECT_EQ(GetChannelClipEntry(f).floor, 1);
        EXPECT_EQ(GetChannelClipEntry(f).ceiling, 254);
    }
}

TEST_F(SensitivityGain, ClipLevelSettersSetTheFloorFromTheStoredLevel) {
    tAutoSensitivityState state;
    SetClipLevel(state, 100, 3);
    EXPECT_EQ(state.clipLevel, 100);
    EXPECT_EQ(GetClipFloor(3), 21); // 100 / 5 + 1
    SetClipFloor(3, 7);
    ApplyClipLevel(state, 3);
    EXPECT_EQ(GetClipFloor(3), 21);
    SetClipLevel(state, 4, 3);
    EXPECT_EQ(GetClipFloor(3), 1);
}

} // namespace
