// The TUNINGTEST start mode on a booted unit: the sonar tuning form over the first page,
// once (the other start modes: tests/factory/start_modes).
#include "sonarui/sonar_test/open_tuning_form.h"
#include "sonarui/sonar_test/sonar_test_port.h"
#include "tests/support/screen_windows.h"
#include "tests/support/unit_harness.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/group_manager/interface_group_manager.h"
#include "windows/window/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr tWindowIdentity kFullSonarChart{0, 1001}; // the first page's pane

// The test page's side of the sonar test port: the pages handed their next test.
class tRecordingTestPort : public tSonarTestPort {
public:
    void NextTest(const tHandle& testPage) override { nextTests.push_back(testPage); }
    void RequestCalibration(u32, u16, u16) override {}
    void RequestOffsetReset(u32, u16) override {}
    std::vector<tHandle> nextTests;
};

// Installed for one test: the built-in port again at its end, however it ends.
struct tInstalledPort {
    explicit tInstalledPort(tSonarTestPort& port) { SetSonarTestPort(&port); }
    ~tInstalledPort() { SetSonarTestPort(nullptr); }
};

TEST(TuningStartMode, TuningTestOpensTheFormOverTheFirstPage) {
    struct tCase {
        u32 mode;
        size_t overlaid;
        tWindowIdentity focused;
    } const cases[] = {
        {0, 0, kFullSonarChart},
        {kTuningStartMode, 1, kSonarTestWindow},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.mode);
        tUnitHarness unit;
        tHarnessOptions options;
        options.testMode = c.mode;
        ASSERT_TRUE(unit.Boot(options));
        const tScreenWindows s = ScreenWindows();
        EXPECT_GE(s.groupWindows.size(), 1u) << "the first page lies under the form";
        EXPECT_EQ(s.overlaid.size(), c.overlaid);
        EXPECT_EQ(s.focused, c.focused);
    }
}

// Pages opened later (the stored pages written again, a page chosen) bring no second form.
TEST(TuningStartMode, TheFormOpensOnceAStart) {
    tUnitHarness unit;
    tHarnessOptions options;
    options.testMode = kTuningStartMode;
    ASSERT_TRUE(unit.Boot(options));
    ASSERT_EQ(ScreenWindows().focused, kSonarTestWindow);
    EXPECT_EQ(ScreenWindows().title, "Sonar Tuning: 200 kHz") << "the form in tuning mode, not test mode";
    ASSERT_TRUE(unit.Click("EXIT"));
    ASSERT_EQ(ScreenWindows().overlaid.size(), 0u);

    ASSERT_TRUE(unit.RunOnTask([] { tInterfaceGroupManager().OpenFirstGroup(); }));
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_EQ(ScreenWindows().overlaid.size(), 0u);
    EXPECT_EQ(ScreenWindows().focused, kFullSonarChart);

    // A new start opens it again.
    ASSERT_TRUE(unit.Restart());
    EXPECT_EQ(ScreenWindows().focused, kSonarTestWindow);
}

// The factory test page's sonar step: the same form, handing over to that page when it
// closes (the start mode's form has no page behind it).
TEST(TuningStartMode, TheTestPagesFormHandsOverToThatPage) {
    tUnitHarness unit;
    ASSERT_TRUE(unit.Boot());
    tRecordingTestPort port;
    tInstalledPort installed(port);
    tHandle page; // stands for the test page's window
    ASSERT_EQ(tResourceHandle::Attach(new tResourceObject, page), 0);
    ASSERT_TRUE(unit.RunOnTask([&] { OpenSonarTuningForm(page); }));
    ASSERT_TRUE(unit.Idle());
    EXPECT_EQ(ScreenWindows().focused, kSonarTestWindow);
    EXPECT_EQ(ScreenWindows().title, "Sonar Tuning: 200 kHz");
    EXPECT_TRUE(port.nextTests.empty());
    ASSERT_TRUE(unit.Click("EXIT"));
    ASSERT_EQ(port.nextTests.size(), 1u);
    EXPECT_TRUE(port.nextTests[0] == page);
    EXPECT_EQ(ScreenWindows().overlaid.size(), 0u);
}

} // namespace
