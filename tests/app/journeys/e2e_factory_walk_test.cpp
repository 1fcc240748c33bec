// The TEST start word end to end, on models without the demo feature: the factory test
// walk from a fresh folder (the display test, the key test, the backlight test, the sonar
// step only where there is a sonar, the serial test, the software information) to the
// special modes, and what each special mode leaves for the next start.
#include "tests/support/journey.h"

#include "services/audio/audio_package.h"
#include "services/audio/sound_options.h"
#include "services/event_generator/event_generator_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace e2e_factory_walk_test {

namespace {

using namespace fftest;

constexpr u32 kBurnInModeRecord = 97;
constexpr u32 kFactoryTestRecord = 154;

// EXIT as often as given, each step's window drawn before the next EXIT.
std::string Exits(int count) {
    std::string script;
    for (int i = 0; i < count; ++i)
        script += "click EXIT\nwait 200\nidle\n";
    return script;
}

// The display test, the key test and the backlight test lie before the sonar step; after
// it, the serial test and the software information before the special modes.
constexpr int kExitsToSpecialModesWithoutSonar = 5;
constexpr int kExitsToSpecialModesWithSonar = 6;

// Shots 250, 750, 1250 and 1750 ms after a special mode's key: the blink before the
// power-off flips the inversion every 500 ms.
const char kBlinkShots[] = "wait 250\nshot lcd blink250.png\n"
                           "wait 500\nshot lcd blink750.png\n"
                           "wait 500\nshot lcd blink1250.png\n"
                           "wait 500\nshot lcd blink1750.png\n"
                           "wait 2000\n";

void ExpectBlinkOver(const tUnitFolder& unit, const tShot& before) {
    const tShot b250 = ReadShot(unit, "blink250"), b750 = ReadShot(unit, "blink750");
    const tShot b1250 = ReadShot(unit, "blink1250"), b1750 = ReadShot(unit, "blink1750");
    EXPECT_TRUE(IsInversionOf(b250, before));
    EXPECT_TRUE(b750 == before);
    EXPECT_TRUE(b1250 == b250);
    EXPECT_TRUE(b1750 == before);
}

// The colour that fills the screen but for a line of text (nine tenths of it at least);
// false when no colour does.
bool FilledWithOneColour(const tShot& s, u32* colour) {
    std::map<u32, int> pixels;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 480; ++x)
            ++pixels[s.ColourAt(x, y)];
    int most = 0;
    for (const auto& [c, n] : pixels) {
        if (n > most) *colour = c;
        most = std::max(most, n);
    }
    return most >= 480 * 480 * 9 / 10;
}

// A key test shot with the key held: the indicator lights in one small area, which
// differs from the idle shot; the release gives the idle shot back.
void ExpectIndicator(const tShot& idle, const tShot& held, const tShot& released, const char* key) {
    const tDifferingBox lit = Difference(idle, held);
    ASSERT_FALSE(lit.Empty()) << key;
    EXPECT_LE(lit.right - lit.left, 180) << key;
    EXPECT_LE(lit.bottom - lit.top, 90) << key;
    EXPECT_TRUE(released == idle) << key;
}

TEST(FactoryTestJourney, WalkWithoutSonarThenBurnInAndItsNextStarts) {
    tUnitFolder unit("FF100");
    ASSERT_TRUE(unit.Ok());
    const std::string script =
        "wait 1000\nidle\nshot lcd display.png\n" + Exits(1) +
        "shot lcd key.png\n"
        "press UP\nwait 50\nidle\nshot lcd key_up.png\n"
        "release UP\nwait 50\nidle\nshot lcd key_up_released.png\n"
        "press POWER\nwait 50\nidle\nshot lcd key_power.png\n"
        "release POWER\nwait 50\nidle\nshot lcd key_power_released.png\n" +
        Exits(1) + "shot lcd backlight.png\nclick LEFT\nidle\nshot lcd backlight_left.png\n" +
        Exits(kExitsToSpecialModesWithoutSonar - 2) + "shot lcd special.png\npress ZIN\n" +
        kBlinkShots + "quit\n";
    const tJourneyRun r = RunJourney(unit, script, Words({"TEST"}));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(MissingInOrder(r.output, {"Model FF100", "start mode 1", "power off"}), "")
        << r.output;

    const tShot key = ReadShot(unit, "key");
    EXPECT_FALSE(Difference(ReadShot(unit, "display"), key).Empty());
    ExpectIndicator(key, ReadShot(unit, "key_up"), ReadShot(unit, "key_up_released"), "UP");
    ExpectIndicator(key, ReadShot(unit, "key_power"), ReadShot(unit, "key_power_released"),
                    "POWER");
    const tDifferingBox up = Difference(key, ReadShot(unit, "key_up"));
    const tDifferingBox power = Difference(key, ReadShot(unit, "key_power"));
    EXPECT_TRUE(up.left != power.left || up.top != power.top);

    // LEFT moves the audio slider down a step.
    EXPECT_FALSE(Difference(ReadShot(unit, "backlight"), ReadShot(unit, "backlight_left")).Empty());

    // ZIN in the special modes: burn-in, the screen blinking until the power-off.
    ExpectBlinkOver(unit, ReadShot(unit, "special"));
    std::map<u32, std::vector<u8>> records = ReadStoredRecords(unit);
    EXPECT_EQ(records[kBurnInModeRecord], std::vector<u8>{1});
    EXPECT_EQ(records[kFactoryTestRecord], std::vector<u8>{0});
    tPackedOptions stored;
    tSoundOptions sound;
    ASSERT_TRUE(
        stored.Load(records[kSoundOptionsRecord].data(), i32(records[kSoundOptionsRecord].size())));
    ASSERT_TRUE(DecodeSoundOptions(stored, sound));
    EXPECT_EQ(sound.level, 922);

    // The next start, without words, shows Burn-In: one colour over the screen, then
    // others (it moves on every 1.1 s).
    const tJourneyRun burnIn =
        RunJourney(unit, "wait 1000\nidle\nshot lcd burn_a.png\nwait 1200\nidle\n"
                         "shot lcd burn_b.png\nwait 1200\nidle\nshot lcd burn_c.png\nquit\n");
    ASSERT_EQ(burnIn.status, 0) << burnIn.output;
    EXPECT_EQ(MissingInOrder(burnIn.output, {"start mode 0", "\"Burn-In\""}), "") << burnIn.output;
    u32 a = 0, b = 0, c = 0;
    EXPECT_TRUE(FilledWithOneColour(ReadShot(unit, "burn_a"), &a));
    EXPECT_TRUE(FilledWithOneColour(ReadShot(unit, "burn_b"), &b));
    EXPECT_TRUE(FilledWithOneColour(ReadShot(unit, "burn_c"), &c));
    EXPECT_TRUE(a != b || b != c);

    // Record 154 set: the factory test mode again.
    ASSERT_TRUE(WriteStoredRecord(unit, kFactoryTestRecord, {1}));
    const tJourneyRun again = RunJourney(unit, "wait 200\nidle\nquit\n");
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(MissingInOrder(again.output, {"start mode 1", "power off"}), "") << again.output;
}

TEST(FactoryTestJourney, SpecialModesExitStartsAgainAndNormalModeLeavesAFreshUnit) {
    tUnitFolder unit("FF100");
    ASSERT_TRUE(unit.Ok());
    const std::string script = "wait 1000\nidle\nshot lcd display.png\n" +
                               Exits(kExitsToSpecialModesWithoutSonar) + "shot lcd special.png\n" +
                               Exits(1) + "shot lcd display_again.png\n" +
                               Exits(kExitsToSpecialModesWithoutSonar) +
                               "shot lcd special_again.png\npress MENU\n" + kBlinkShots + "quit\n";
    const tJourneyRun r = RunJourney(unit, script, Words({"TEST"}));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(MissingInOrder(r.output, {"start mode 1", "power off"}), "") << r.output;
    EXPECT_TRUE(ReadShot(unit, "display_again") == ReadShot(unit, "display"));
    EXPECT_TRUE(ReadShot(unit, "special_again") == ReadShot(unit, "special"));
    ExpectBlinkOver(unit, ReadShot(unit, "special"));
    EXPECT_TRUE(ReadStoredRecords(unit).empty());

    // The next start is a fresh unit's, picture for picture.
    const char kLook[] = "wait 1500\nidle\nshot lcd look.png\nquit\n";
    const tJourneyRun restart = RunJourney(unit, kLook);
    ASSERT_EQ(restart.status, 0) << restart.output;
    tUnitFolder fresh("FF100");
    ASSERT_TRUE(fresh.Ok());
    const tJourneyRun first = RunJourney(fresh, kLook);
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_TRUE(ReadShot(unit, "look") == ReadShot(fresh, "look"));
}

TEST(FactoryTestJourney, DemoModeWithSonarKeepsOnlyTheDemoRecordAndReplaysTheDemoLog) {
    tUnitFolder unit("FF140");
    ASSERT_TRUE(unit.Ok());
    // The demo map beside the unit, for the demo device's sonar log.
    const std::string map =
        std::filesystem::path(EmulatorPath()).parent_path() / "BackGroundMap16BB.sp0";
    ASSERT_EQ(symlink(map.c_str(), unit.Path("BackGroundMap16BB.sp0").c_str()), 0);
    const std::string script =
        "wait 1000\nidle\n" + Exits(kExitsToSpecialModesWithoutSonar) + "shot lcd fifth.png\n" +
        Exits(kExitsToSpecialModesWithSonar - kExitsToSpecialModesWithoutSonar) +
        "shot lcd special.png\npress ZOUT\n" + kBlinkShots + "quit\n";
    const tJourneyRun r = RunJourney(unit, script, Words({"TEST"}));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(MissingInOrder(r.output, {"Model FF140", "start mode 1", "power off"}), "")
        << r.output;
    // The sonar step comes before the special modes: the fifth EXIT shows another window.
    EXPECT_FALSE(ReadShot(unit, "fifth") == ReadShot(unit, "special"));
    ExpectBlinkOver(unit, ReadShot(unit, "special"));
    const std::map<u32, std::vector<u8>> demoOnly = {{kDemoModeRecord, {1}}};
    EXPECT_EQ(ReadStoredRecords(unit), demoOnly);

    const tJourneyRun demo = RunJourney(unit, "wait 2000\nidle\nquit\n");
    ASSERT_EQ(demo.status, 0) << demo.output;
    EXPECT_EQ(MissingInOrder(demo.output, {"start mode 0", "power off"}), "") << demo.output;
    EXPECT_EQ(CountOf(demo.output, "Sonar replay: Demo Sonar Chart"), 1) << demo.output;
}

} // namespace

} // namespace e2e_factory_walk_test
