// What the sonar dialogs keep, as a user meets it: the emulator started headless on the
// virtual clock from fresh folders (the default model, automatic sensitivity), each
// dialog reached from the Full Sonar Chart's menu and driven by keys, the unit started
// again on the same folder; the screenshots and, after quit, the settings image.
//
// Adjust: a fresh unit shows +40% (its offset, 95, at the dialog's limit); LEFT to -40%
// and Close; reopened at once, and after a
// restart, it shows -40%, and record 77 holds -40.
// Installation: a keel offset of 1'0" saved; reopened, RIGHT twelve times shows 2'0";
// EXIT, and the dialog opened again shows 1'0" as saved, which record 10 still holds.
#include "sonar/records/sonar_records.h"
#include "tests/support/journey.h"
#include "tests/support/stored_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace e2e_sonar_dialogs_kept_test {

namespace {

using namespace fftest;

constexpr u8 kInk = 0;

struct tArea {
    int left, top, right, bottom;
};

// Where a shot shows ink inside an area, as one flag a pixel.
std::vector<bool> InkIn(const tShot& shot, const tArea& a) {
    std::vector<bool> ink;
    for (int y = a.top; y <= a.bottom; ++y)
        for (int x = a.left; x <= a.right; ++x) ink.push_back(shot.At(x, y) == kInk);
    return ink;
}

// How many pixels of an area show ink.
int InkCount(const tShot& shot, const tArea& a) { return shot.Count(kInk, a.left, a.top, a.right, a.bottom); }

// How many pixels of two areas' ink flags differ.
int Differing(const std::vector<bool>& a, const std::vector<bool>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n;
}

// ---- Adjust ----------------------------------------------------------------------------

// MENU, ENTER: "Adjust", the menu's first row.
const std::string kOpenAdjust = "click MENU\nclick ENTER\nidle\n";
// The sensitivity slider's value label, inside the slider. The bar behind it follows the
// measured sensitivity, and its edge and the focus dots round it move with it: one label
// shown twice differs in a few pixels of ink, two labels in most of them.
constexpr tArea kAdjustLabel{258, 215, 393, 233};

bool SameLabel(const std::vector<bool>& a, const std::vector<bool>& b) {
    return Differing(a, b) < int(std::count(a.begin(), a.end(), true)) / 10;
}

const std::string kAdjustFirstRun = "wait 2000\n" + kOpenAdjust + "shot lcd a0_fresh.png\n" +
                                    Repeat("click LEFT\n", 85) + "idle\nshot lcd a1_set.png\n" +
                                    "click DOWN\nclick ENTER\nwait 3000\n" + kOpenAdjust +
                                    "shot lcd a2_reopened.png\nclick EXIT\nidle\nquit\n";
const std::string kAdjustSecondRun = "wait 2000\n" + kOpenAdjust + "shot lcd a3_restarted.png\nclick EXIT\nidle\nquit\n";

TEST(SonarDialogsKept, AdjustShowsTheOffsetSetWhenReopenedAndAfterARestart) {
    tUnitFolder unit;
    ASSERT_TRUE(unit.Ok());
    tJourneyRun r = RunJourney(unit, kAdjustFirstRun);
    ASSERT_EQ(r.status, 0) << r.output;
    r = RunJourney(unit, kAdjustSecondRun);
    ASSERT_EQ(r.status, 0) << r.output;

    const tShot fresh = ReadShot(unit, "a0_fresh"), set = ReadShot(unit, "a1_set"),
                reopened = ReadShot(unit, "a2_reopened"), restarted = ReadShot(unit, "a3_restarted");
    ASSERT_FALSE(fresh.rgb.empty() || set.rgb.empty() || reopened.rgb.empty() || restarted.rgb.empty());
    const std::vector<bool> shown = InkIn(set, kAdjustLabel);
    EXPECT_GT(InkCount(set, kAdjustLabel), 50) << "-40% written in ink";
    EXPECT_GT(Differing(InkIn(fresh, kAdjustLabel), shown), InkCount(set, kAdjustLabel) / 2) << "+40% at first";
    EXPECT_TRUE(SameLabel(shown, InkIn(reopened, kAdjustLabel))) << "reopened at once";
    EXPECT_TRUE(SameLabel(shown, InkIn(restarted, kAdjustLabel))) << "after a restart";

    tSonarRecord77 limits;
    tPackedOptions record;
    ASSERT_TRUE(ReadStoredRecord(unit, kSonarLimitsRecord, PresetItem(0), record) && DecodeRecord77(record, limits));
    EXPECT_EQ(i16(limits.offset[0]), -40);
}

// ---- Installation ------------------------------------------------------------------------

// The keel offset slider (its value text and bar).
constexpr tArea kKeelSlider{264, 232, 466, 256};

const std::string kInstallationFirstRun = "wait 1000\n" + kOpenInstallation + Repeat("click RIGHT\n", 12) +
                                          "idle\nshot lcd i0_saving.png\n" + Repeat("click DOWN\n", 4) +
                                          "click ENTER\nidle\nquit\n";
const std::string kInstallationSecondRun = "wait 1000\n" + kOpenInstallation + "shot lcd i1_opened.png\n" +
                                           Repeat("click RIGHT\n", 12) + "idle\nshot lcd i2_moved.png\n" +
                                           "click EXIT\nwait 1000\nidle\n" + kOpenInstallation +
                                           "shot lcd i3_reopened.png\nclick EXIT\nidle\nquit\n";

TEST(SonarDialogsKept, InstallationExitPutsBackTheSavedKeelOffset) {
    tUnitFolder unit;
    ASSERT_TRUE(unit.Ok());
    tJourneyRun r = RunJourney(unit, kInstallationFirstRun);
    ASSERT_EQ(r.status, 0) << r.output;
    r = RunJourney(unit, kInstallationSecondRun);
    ASSERT_EQ(r.status, 0) << r.output;

    const tShot saving = ReadShot(unit, "i0_saving"), opened = ReadShot(unit, "i1_opened"),
                moved = ReadShot(unit, "i2_moved"), reopened = ReadShot(unit, "i3_reopened");
    ASSERT_FALSE(saving.rgb.empty() || opened.rgb.empty() || moved.rgb.empty() || reopened.rgb.empty());
    const std::vector<bool> saved = InkIn(saving, kKeelSlider);
    EXPECT_GT(InkCount(saving, kKeelSlider), 50) << "1' 0\" written in ink";
    EXPECT_EQ(InkIn(opened, kKeelSlider), saved);
    EXPECT_NE(InkIn(moved, kKeelSlider), saved) << "2' 0\" while the dialog is open";
    EXPECT_EQ(InkIn(reopened, kKeelSlider), saved) << "EXIT put 1' 0\" back";

    const tStoredSettings stored = ReadStoredSettings(unit);
    ASSERT_TRUE(stored.installationFound);
    EXPECT_FLOAT_EQ(stored.installation.keelOffset, 1.0f);
}

} // namespace

} // namespace e2e_sonar_dialogs_kept_test
