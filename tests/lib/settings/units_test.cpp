// The units record: its 15-byte codec, presets, loading, and the conversions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <vector>

#include "lib/settings/packed_options.h"
#include "lib/settings/settings_record_ram.h"
#include "lib/settings/units.h"

namespace units_test {

namespace {

std::vector<u8> Content(const tPackedOptions& p) {
    return std::vector<u8>(p.Content(), p.Content() + p.ContentLength());
}

// Used inside EXPECT_TRUE and not through EXPECT_EQ, because gtest looks up the operator by the
// namespace of its arguments and would not find one declared here.
bool operator==(const UnitsSettings& a, const UnitsSettings& b) {
    for (int i = 0; i < kUnitsChoiceCount; ++i) {
        if (a.choice[i] != b.choice[i]) return false;
    }
    return a.preset == b.preset && a.custom == b.custom;
}

class UnitsTest : public ::testing::Test {
protected:
    void SetUp() override { RamSettingsRecords().Clear(); }
    void TearDown() override { RamSettingsRecords().Clear(); }
};

// Six choices and the preset take two bytes each and custom takes one, 15 in all. The fifth and
// sixth choices change places in the stream, which is why 6 comes before 5 in the expected bytes;
// the reader swaps them back.
TEST_F(UnitsTest, RecordCodecByteForByte) {
    UnitsSettings u;
    // Six different values, so that any wrong pairing of choice and stream position shows.
    for (int i = 0; i < 6; ++i) u.choice[i] = i + 1;
    u.preset = 7;
    u.custom = 1;
    tPackedOptions p;
    p << u;
    EXPECT_EQ(Content(p), (std::vector<u8>{1, 0, 2, 0, 3, 0, 4, 0, 6, 0, 5, 0, 7, 0, 1}));
    UnitsSettings back;
    p >> back;
    EXPECT_TRUE(back == u);

    // Each u16 is sign-extended into its word.
    UnitsSettings negative;
    negative.choice[0] = -2;
    // 0xFFFF does not survive a round trip as such: it is stored in two bytes and read back as -1.
    // That is why this record is checked field by field and not compared as a whole.
    negative.preset = 0xFFFF;
    tPackedOptions q;
    q << negative;
    UnitsSettings n2;
    q >> n2;
    EXPECT_EQ(n2.choice[0], -2);
    EXPECT_EQ(n2.preset, -1);

    static_assert(sizeof(UnitsSettings) == 32, "eight 32-bit words");
}

TEST_F(UnitsTest, LoadingMissingAndShortRecords) {
    UnitsSettings u;
    // A value other than the default, so the comparison shows that the load resets the whole
    // record when nothing is stored.
    u.choice[3] = 9;
    LoadUnitsSettings(u);
    EXPECT_TRUE(u == *GetUnitsDefaults());
    tPackedOptions out;
    EXPECT_EQ(RamSettingsRecords().ReadItem(kUnitsRecord, 0, out), kReadItemNoRecord); // not written back

    // A short record (three choices) keeps the defaults for the rest.
    tPackedOptions shortRecord;
    // Six of the 15 bytes. The reader fills choices 0 to 2, and the remaining fields show the
    // defaults.
    shortRecord << u16{2} << u16{1} << u16{2};
    ASSERT_EQ(RamSettingsRecords().WriteItem(kUnitsRecord, 0, shortRecord), kWriteItemDone);
    LoadUnitsSettings(u);
    EXPECT_EQ(u.choice[0], 2);
    EXPECT_EQ(u.choice[2], 2);
    EXPECT_EQ(u.choice[3], 0);
    EXPECT_EQ(u.preset, 0);

    // A full record goes through the store and back. The save returns the code of the write.
    UnitsSettings saved;
    saved.choice[kUnitsDepth] = kDepthMetres;
    saved.choice[kUnitsTemperature] = kTemperatureCelsius;
    saved.custom = 1;
    EXPECT_EQ(SaveUnitsSettings(saved), kWriteItemDone);
    LoadUnitsSettings(u);
    EXPECT_TRUE(u == saved);
}

// Every choice starts as 5, so one that a preset does not touch stays 5. That is the case for
// index 4 in all four rows. Preset 9 gets the same choices as preset 0, but the number 9 is still
// stored.
TEST_F(UnitsTest, Presets) {
    struct Case {
        i32 preset;
        i32 choices[6];
    };
    const Case cases[] = {
        {1, {1, 0, 1, 0, 5, 1}},
        {2, {2, 2, 2, 1, 5, 2}},
        {0, {0, 0, 0, 0, 5, 0}},
        {9, {0, 0, 0, 0, 5, 0}},
    };
    for (const Case& c : cases) {
        UnitsSettings record;
        for (int i = 0; i < 6; ++i) record.choice[i] = 5;
        record.custom = 1;
        UnitsSettings out;
        ApplyUnitsPreset(out, c.preset, record);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(record.choice[i], c.choices[i]) << c.preset << " " << i;
        EXPECT_EQ(record.preset, c.preset);
        // Custom started as 1, so applying a preset clears the mark. The record is changed in
        // place and the output ends up equal to it.
        EXPECT_EQ(record.custom, 0);
        EXPECT_TRUE(out == record);
    }
}

TEST_F(UnitsTest, Conversions) {
    EXPECT_DOUBLE_EQ(CelsiusToFahrenheit(100.0), 212.0);
    EXPECT_DOUBLE_EQ(FahrenheitToCelsius(32.0), 0.0);
    EXPECT_NEAR(KelvinToFahrenheit(0.0), -459.67, 1e-9);
    EXPECT_DOUBLE_EQ(CelsiusToKelvin(0.0), 273.15);
    EXPECT_DOUBLE_EQ(KelvinToCelsius(273.15), 0.0);
    EXPECT_NEAR(FahrenheitToKelvin(212.0), 373.15, 1e-9);
    // Steps of 0.5 are exact in binary, so the loop reaches 150 without drift. The route through
    // Kelvin has the wider tolerance, since adding and removing its offset costs more digits.
    for (f64 t = -50.0; t <= 150.0; t += 0.5) {
        EXPECT_NEAR(FahrenheitToCelsius(CelsiusToFahrenheit(t)), t, 1e-12);
        EXPECT_NEAR(KelvinToFahrenheit(FahrenheitToKelvin(t)), t, 1e-9);
    }

    UnitsSettings u;
    const f64 factors[] = {1.0, 1.0 / 6.0, 0.3048, 1.0};
    for (int unit = 0; unit < 4; ++unit) {
        u.choice[kUnitsDepth] = unit;
        // Each unit is tried with both scale values: the depth factor depends on the unit alone.
        for (int scale = 0; scale < 2; ++scale) {
            u.choice[kUnitsDepthScale] = scale;
            EXPECT_DOUBLE_EQ(DisplayDepthFactor(u), factors[unit]);
        }
    }
}

// The same six bytes are written as a 32-bit value and a word, then read as three words. The low
// half comes first, so 0x12345678 splits into 0x5678 and 0x1234.
TEST_F(UnitsTest, ValueAndWordAndDescendingOrder) {
    tPackedOptions p;
    WriteValueAndWord(p, tValueAndWord{static_cast<i32>(0x12345678), 0xABCD});
    EXPECT_EQ(Content(p), (std::vector<u8>{0x78, 0x56, 0x34, 0x12, 0xCD, 0xAB}));
    tThreeWords w;
    ReadThreeWords(p, w);
    EXPECT_EQ(w.word[0], 0x5678);
    EXPECT_EQ(w.word[1], 0x1234);
    EXPECT_EQ(w.word[2], 0xABCD);

    // The smallest and largest i32 are included because their difference does not fit in 32 bits,
    // so a comparator that subtracts would get the wrong sign. The double 7 covers equal elements.
    std::vector<i32> v = {3, std::numeric_limits<i32>::min(), 7, std::numeric_limits<i32>::max(), -1, 7};
    std::qsort(v.data(), v.size(), sizeof(i32), CompareDescending);
    EXPECT_EQ(v, (std::vector<i32>{std::numeric_limits<i32>::max(), 7, 7, 3, -1, std::numeric_limits<i32>::min()}));
    const i32 a = std::numeric_limits<i32>::min(), b = std::numeric_limits<i32>::max();
    // A positive result puts the first argument later, so the smallest value goes after the
    // largest.
    EXPECT_EQ(CompareDescending(&a, &b), 1);
    EXPECT_EQ(CompareDescending(&b, &a), -1);
    EXPECT_EQ(CompareDescending(&a, &a), 0);
}

} // namespace

} // namespace units_test
