// The factory start modes on a booted unit: TEST brings the test page alone and sets
// burn-in mode for the next start, LCDTEST the display test over the first page; record
// 154 makes any start a TEST start; the mode in force is traced once.
#include "factory/test_page/test_page.h"
#include "factory/tests_package/tests_package.h"
#include "sonarui/sonar_test/open_tuning_form.h"
#include "storage/settings/data_store.h"
#include "storage/settings/interface_data_storage.h"
#include "tests/support/screen_windows.h"
#include "tests/support/unit_harness.h"
#include "windows/group_manager/group_manager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Boots units in the factory start modes and checks the group window, the windows laid over it and
// the traced mode. Options carries the mode number into the boot, and Record reads a setting on a
// task of the unit. The later tests restart the same unit, so what the first run saved decides the
// second: record 97 brings up Burn-In, and record 154 forces mode 1 whatever the options ask for.
constexpr tWindowIdentity kFullSonarChart{0, 1001}; // the first page's pane
constexpr tWindowIdentity kDisplayTest{1, 13};

tHarnessOptions Options(u32 testMode) {
    tHarnessOptions options;
    options.model = "FF140";
    options.testMode = testMode;
    return options;
}

// The starting value 0xEE is neither of the expected 0 and 1, so a getter that writes nothing
// fails the comparison.
u8 Record(tUnitHarness& unit, void (*get)(u8*)) {
    u8 value = 0xEE;
    EXPECT_TRUE(unit.RunOnTask([&] { get(&value); }));
    return value;
}

TEST(StartModes, EachModeShowsItsWindowsAndTracesTheModeOnce) {
    struct tCase {
        u32 words;
        tWindowIdentity groupWindow;
        bool displayTestOver;
        bool tuningFormOver;
    } const cases[] = {
        {0, kFullSonarChart, false, false},
        {1, kTestPageWindow, true, false}, // the page's first step
        {2, kFullSonarChart, true, false},
        {3, kFullSonarChart, false, true},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.words);
        // A new unit for each case keeps the trace counts and windows of one mode out of the next.
        tUnitHarness unit;
        ASSERT_TRUE(unit.Boot(Options(c.words)));
        // The first count allows a single mode line of any number, the second requires the right
        // number; together they rule out an extra line for another mode.
        EXPECT_EQ(unit.TraceCount("start mode"), 1u);
        EXPECT_EQ(unit.TraceCount("start mode " + std::to_string(c.words)), 1u);
        const tScreenWindows s = ScreenWindows();
        ASSERT_EQ(s.groupWindows.size(), 1u) << "keys are served with one group window";
        EXPECT_EQ(s.groupWindows[0], c.groupWindow);
        bool display = false, tuning = false;
        // The whole list is searched before comparing, so a mode that expects no display test or
        // tuning form fails if one is there.
        for (const tWindowIdentity& w : s.overlaid) {
            display = display || w == kDisplayTest;
            tuning = tuning || w == kSonarTestWindow;
        }
        EXPECT_EQ(display, c.displayTestOver);
        EXPECT_EQ(tuning, c.tuningFormOver);
    }
}

TEST(StartModes, TestStartSavesBurnInModeAndANormalSecondBootOpensBurnIn) {
    tUnitHarness unit;
    ASSERT_TRUE(unit.Boot(Options(1)));
    EXPECT_EQ(Record(unit, &tPackageTests::GetRecord97), 1);
    bool saved = false;
    // Reading the value back does not show that it was saved, and the restart below depends on the
    // saved state.
    ASSERT_TRUE(unit.RunOnTask([&] { saved = SettingsStore().IsSaved(97, 0); }));
    EXPECT_TRUE(saved) << "saved, not only written";
    // With record 154 at 0 the next start follows its options; a 1 would make it another TEST
    // start.
    EXPECT_EQ(Record(unit, &tPackageTests::GetRecord154), 0);

    ASSERT_TRUE(unit.Restart(Options(0)));
    EXPECT_EQ(unit.TraceCount("start mode 0"), 1u);
    EXPECT_EQ(GroupManager().StartMode(), 0u);
    // An index of 0 or more means the line was traced. The mode is 0 here, so the page comes from
    // the saved record and not from the options.
    EXPECT_GE(unit.TraceIndex("page opened: group 3 page 0"), 0) << "Burn-In first";
    const tScreenWindows s = ScreenWindows();
    ASSERT_EQ(s.groupWindows.size(), 1u);
    EXPECT_EQ(s.groupWindows[0], (tWindowIdentity{0, 5}));
}

TEST(StartModes, Record154GivesModeOneWhateverTheWords) {
    // Mode 1 is left out because it would bring the test page even without the record.
    for (u32 words : {0u, 2u, 3u}) {
        SCOPED_TRACE(words);
        tUnitHarness unit;
        ASSERT_TRUE(unit.Boot(Options(0)));
        ASSERT_TRUE(unit.RunOnTask([] { tPackageTests::SetRecord154(1); }));
        // Setting the record only writes it; it has to be saved as well to be there after the
        // restart.
        ASSERT_TRUE(unit.RunOnTask([] {
            u32 record = 154;
            tInterfaceDataStorage().SaveItem(&record, 0);
        }));
        ASSERT_TRUE(unit.Restart(Options(words)));
        // The first boot traced a mode too, so a count of one shows that the trace starts afresh
        // with the restart.
        EXPECT_EQ(unit.TraceCount("start mode"), 1u);
        EXPECT_EQ(unit.TraceCount("start mode 1"), 1u);
        EXPECT_EQ(GroupManager().StartMode(), 1u);
        const tScreenWindows s = ScreenWindows();
        ASSERT_EQ(s.groupWindows.size(), 1u);
        EXPECT_EQ(s.groupWindows[0], kTestPageWindow);
    }
}

} // namespace
