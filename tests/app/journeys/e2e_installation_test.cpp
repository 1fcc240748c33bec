// The sonar installation dialog as a user meets it: the emulator started headless on the
// virtual clock from fresh folders (the default model), the dialog reached from the Full
// Sonar Chart's menu and driven by keys; the screenshots and, after quit, record 10 in the
// settings image.
#include "tests/support/journey.h"
#include "tests/support/stored_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace e2e_installation_test {

namespace {

using namespace fftest;

constexpr u8 kInk = 0;

// The dialog's frame: ink all round (0, 199)-(479, 479).
bool DialogShown(const tShot& s) {
    for (int x = 0; x < 480; ++x)
        if (s.At(x, 199) != kInk || s.At(x, 479) != kInk) return false;
    for (int y = 199; y < 480; ++y)
        if (s.At(0, y) != kInk || s.At(479, y) != kInk) return false;
    return true;
}

struct tCase {
    const char* name;
    std::string script;
    f32 keel;
    i16 speed;
};

TEST(E2eInstallation, TheDialogsChoicesReachTheSettingsImage) {
    const std::string sixRightsSaved = kOpenInstallation + Repeat("click RIGHT\n", 6) +
                                       "idle\nshot lcd dialog.png\n" + Repeat("click DOWN\n", 4) +
                                       "click ENTER\nidle\nshot lcd after.png\n";
    const tCase cases[] = {
        {"keel 0.5 ft saved", "wait 1000\n" + sixRightsSaved + "quit\n", 0.5f, 0},
        {"cancelled, then saved at once",
         "wait 1000\n" + kOpenInstallation + Repeat("click RIGHT\n", 6) + "idle\nshot lcd dialog.png\n" +
             Repeat("click DOWN\n", 4) + "click RIGHT\nclick ENTER\nidle\nshot lcd after.png\n" +
             kOpenInstallation + Repeat("click DOWN\n", 4) + "click ENTER\nidle\nquit\n",
         0.0f, 0},
        {"water speed -6",
         "wait 1000\n" + kOpenInstallation + "click DOWN\n" + Repeat("click LEFT\n", 5) +
             "idle\nshot lcd dialog.png\n" + Repeat("click DOWN\n", 3) + "click ENTER\nidle\nshot lcd after.png\n" + kOpenInstallation +
             "click DOWN\nclick LEFT\n" + Repeat("click DOWN\n", 3) + "click ENTER\nidle\nquit\n",
         0.0f, -6},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        tUnitFolder unit;
        ASSERT_TRUE(unit.Ok());
        const tJourneyRun run = RunJourney(unit, c.script);
        ASSERT_EQ(run.status, 0) << run.output;
        const tShot dialog = ReadShot(unit, "dialog");
        const tShot after = ReadShot(unit, "after");
        EXPECT_TRUE(DialogShown(dialog));
        EXPECT_FALSE(DialogShown(after));
        const tStoredSettings stored = ReadStoredSettings(unit);
        ASSERT_TRUE(stored.installationFound);
        EXPECT_FLOAT_EQ(stored.installation.keelOffset, c.keel);
        EXPECT_EQ(stored.installation.speedCalibration, c.speed);
        EXPECT_EQ(stored.installation.temperatureCalibration, 0.0f);
    }
}

} // namespace

} // namespace e2e_installation_test
