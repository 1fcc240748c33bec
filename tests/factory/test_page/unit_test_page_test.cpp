// The factory test page on a booted unit: opening it puts the settings into the factory
// state; its steps open in order, the sonar step (the tuning form) only on a model with
// sonar, and the index wraps after the special modes.
#include "lib/settings/units.h"
#include "factory/test_page/sonar_test_step.h"
#include "factory/test_page/test_page.h"
#include "factory/tests_package/tests_package.h"
#include "services/audio/audio_package.h"
#include "services/event_generator/package_event_generator.h"
#include "sonar/records/interface_sonar.h"
#include "sonarui/sonar_test/open_tuning_form.h"
#include "sonarui/sonar_test/sonar_test_port.h"
#include "tests/support/screen_windows.h"
#include "tests/support/unit_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The settings the page's opening step touches, as read through their own interfaces.
struct tFactorySettings {
    tSoundOptions sound;
    tSonarRecord7 chart;
    tSonarRecord16 flags;
    tSonarRecord5 transducer;
    tSonarInstallation installation;
    tSonarColourTable colours;
    UnitsSettings units;
};

tFactorySettings ReadSettings() {
    tFactorySettings s;
    u32 preset = 0;
    tInterfaceSonar::GetRecord108(&preset);
    tPackageAudio::GetSoundOptions(&s.sound);
    tInterfaceSonar::GetRecord7(preset, &s.chart);
    tInterfaceSonar::GetRecord16(&s.flags);
    tInterfaceSonar::GetRecord5(preset, &s.transducer);
    tPackageEventGenerator::GetSonarInstallation(&s.installation);
    tInterfaceSonar::GetColourTable(preset, &s.colours);
    LoadUnitsSettings(s.units);
    return s;
}

// Settings far from the factory state, every field the page keeps set too.
void WriteOtherSettings() {
    u32 preset = 0;
    tInterfaceSonar::GetRecord108(&preset);
    tPackageAudio::SetSoundOptions(tSoundOptions{0, 0, 2, 500});
    tInterfaceSonar::SetRecord7(preset, tSonarRecord7{1, 3, 5.0f, 100.0f, 1, 2.0f}, 0);
    tInterfaceSonar::SetRecord16(tSonarRecord16{{1, 2, 3, 4, 5, 6, 7}});
    tInterfaceSonar::SetRecord5(preset, tSonarRecord5{1, 7, 9, 1, 1, 1}, 0);
    tPackageEventGenerator::SetSonarInstallation(tSonarInstallation{2.5f, 10, 1.5f});
    tInterfaceSonar::SetColourTable(preset, tSonarColourTable{{5, 6, 7}, {8, 9, 10}});
    UnitsSettings units;
    for (i32& choice : units.choice) choice = 1;
    units.preset = 2;
    units.custom = 1;
    SaveUnitsSettings(units);
}

TEST(TestPage, OpeningPutsTheSettingsIntoTheFactoryState) {
    struct tCase {
        const char* model;
        u32 transducerB, transducerC; // record 5's second and third words
    } const cases[] = {{"FF140", 0, 1}, {"FF190", 3, 4}}; // FF190: the down-looking sonar
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.model);
        tUnitHarness unit;
        tHarnessOptions options;
        options.model = c.model;
        ASSERT_TRUE(unit.Boot(options));
        ASSERT_TRUE(unit.RunOnTask(&WriteOtherSettings));
        ASSERT_EQ(unit.OpenWindow(kTestPageWindow.group, kTestPageWindow.type), kHarnessWindowOpened);
        tFactorySettings s;
        ASSERT_TRUE(unit.RunOnTask([&] { s = ReadSettings(); }));

        EXPECT_EQ(s.sound, (tSoundOptions{1, 1, 0, 1024}));
        EXPECT_EQ(s.chart, (tSonarRecord7{0, 8, 0.0f, 60.0f, 0, 0.0f}));
        EXPECT_EQ(s.flags, (tSonarRecord16{{0, 0, 0, 0, 0, 0, 7}})) << "the seventh byte is kept";
        EXPECT_EQ(s.transducer, (tSonarRecord5{0, c.transducerB, c.transducerC, 0, 0, 1})) << "the last byte is kept";
        EXPECT_EQ(s.installation.keelOffset, 0.0f);
        EXPECT_EQ(s.installation.speedCalibration, 0);
        EXPECT_EQ(s.installation.temperatureCalibration, 0.0f);
        EXPECT_EQ(s.colours, (tSonarColourTable{{0, 6, 7}, {1, 9, 10}}));
        for (i32 choice : s.units.choice) EXPECT_EQ(choice, 0);
        EXPECT_EQ(s.units.preset, 0);
        EXPECT_EQ(s.units.custom, 0);
    }
}

// The page of a TEST start (its only group window) and its step index.
tWndTestPage* TestPage() {
    const tScreenWindows s = ScreenWindows();
    if (s.groupWindows.size() != 1 || !(s.groupWindows[0] == kTestPageWindow)) return nullptr;
    return static_cast<tWndTestPage*>(GroupManager().Core()->GroupWindowAt(0));
}

// The page's next step as a test window asks for it (under the owner lock); the window
// it opened on top, if any.
struct tStepOpened {
    i16 indexAfter = -1;
    bool opened = false;
    tWindowIdentity identity{};
};

tStepOpened NextStep(tUnitHarness& unit, tWndTestPage& page) {
    const size_t before = ScreenWindows().overlaid.size();
    EXPECT_TRUE(unit.RunOnTask([&] {
        tMutex* lock = page.OwnerLock();
        lock->Lock();
        page.NextTest();
        lock->Unlock();
    }));
    EXPECT_TRUE(unit.Idle());
    tStepOpened step;
    step.indexAfter = page.StepIndex();
    const std::vector<tWindowIdentity> overlaid = ScreenWindows().overlaid;
    if (overlaid.size() > before) {
        step.opened = true;
        step.identity = overlaid.back();
    }
    return step;
}

// Step windows by index (the sonar step's is the tuning form).
constexpr tWindowIdentity kStepWindow[kTestStepCount] = {{1, 13}, {1, 12}, {1, 14}, kSonarTestWindow,
                                                         {1, 15}, {1, 17}, {1, 16}};

TEST(TestPage, WalksItsStepsInOrderSkippingTheSonarTestWithoutSonarAndWraps) {
    struct tCase {
        const char* model;
        std::vector<i16> indexes; // after each further NextTest, from index 1
    } const cases[] = {
        {"FF140", {2, 3, 4, 5, 6, 0, 1}},
        {"FF100", {2, 3, 5, 6, 0, 1}}, // no sonar: 3 -> 5 in one call
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.model);
        tUnitHarness unit;
        tHarnessOptions options;
        options.model = c.model;
        options.testMode = 1;
        ASSERT_TRUE(unit.Boot(options));
        // The supply readings settle (read once a second), so that the serial test of a
        // unit without sonar raises no voltage error over its window.
        ASSERT_TRUE(unit.RunFor(1100));
        tWndTestPage* page = TestPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->StepIndex(), 1);
        EXPECT_EQ(ScreenWindows().focused, kStepWindow[kTestStepDisplay]) << "opened with the page";
        i16 from = 1;
        bool sonarFormSeen = false;
        for (i16 expected : c.indexes) {
            const tStepOpened step = NextStep(unit, *page);
            EXPECT_EQ(step.indexAfter, expected) << "from step " << from;
            // The window of the last step the call passed opened on top.
            const i16 opened = expected == 0 ? i16(kTestStepSpecialModes) : i16(expected - 1);
            EXPECT_TRUE(step.opened) << "from step " << from;
            EXPECT_EQ(step.identity, kStepWindow[opened]) << "from step " << from;
            sonarFormSeen = sonarFormSeen || step.identity == kSonarTestWindow;
            from = expected;
        }
        EXPECT_EQ(sonarFormSeen, std::string(c.model) == "FF140");
    }
}

TEST(TestPage, TheTuningFormHandsBackToThePageAndItsRequestsLandInTheTestsServer) {
    tUnitHarness unit;
    tHarnessOptions options;
    options.model = "FF140";
    options.testMode = 1;
    ASSERT_TRUE(unit.Boot(options));
    tWndTestPage* page = TestPage();
    ASSERT_NE(page, nullptr);
    NextStep(unit, *page); // the key test
    NextStep(unit, *page); // the backlight test
    const tStepOpened sonar = NextStep(unit, *page);
    ASSERT_TRUE(sonar.opened);
    ASSERT_EQ(ScreenWindows().focused, kSonarTestWindow);
    EXPECT_EQ(page->StepIndex(), kTestStepSerial);
    ASSERT_TRUE(unit.Click("EXIT"));
    EXPECT_EQ(page->StepIndex(), kTestStepSoftwareInfo) << "the form handed over to the page";
    for (const tWindowIdentity& w : ScreenWindows().overlaid) EXPECT_FALSE(w == kSonarTestWindow);

    // The form's calibration and reset requests, through the port the step installed,
    // land in the Tests server.
    struct tLanded {
        u8 calibrate, reset;
        u32 frequency, first, second, resetValue;
    } landed{};
    ASSERT_TRUE(unit.RunOnTask([&] {
        SonarTestPort().RequestCalibration(2, 2096, 2032);
        SonarTestPort().RequestOffsetReset(1, 2047);
        landed = {tTestsServer::SonarTestByte(kSonarTestCalibrateByte), tTestsServer::SonarTestByte(kSonarTestResetByte),
                  tTestsServer::SonarTestWord(kSonarTestFrequencyWord), tTestsServer::SonarTestWord(kSonarTestFirstValueWord),
                  tTestsServer::SonarTestWord(kSonarTestSecondValueWord),
                  tTestsServer::SonarTestWord(kSonarTestResetValueWord)};
    }));
    EXPECT_EQ(landed.calibrate, 1);
    EXPECT_EQ(landed.reset, 1);
    EXPECT_EQ(landed.frequency, 1u) << "the last request's";
    EXPECT_EQ(landed.first, 2096u);
    EXPECT_EQ(landed.second, 2032u);
    EXPECT_EQ(landed.resetValue, 2047u);
}

} // namespace
