// The factory start modes on a booted unit: TUNINGTEST opens the sonar tuning form over
// the first page, once; the other modes leave the page alone.
#include "sonarui/sonar_test/open_tuning_form.h"
#include "support/unit_harness.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/group_manager/interface_group_manager.h"
#include "windows/window/window.h"

#include <gtest/gtest.h>

namespace {

constexpr tWindowIdentity kFullSonarChart{0, 1001}; // the first page's pane

struct tScreenWindows {
    u16 panes = 0;
    u16 overlaid = 0;
    tWindowIdentity focused{};
};

tScreenWindows ScreenWindows() {
    tScreenWindows s;
    tGroupManagerCore* core = GroupManager().Core();
    if (!core) return s;
    s.panes = core->GroupWindowCount();
    s.overlaid = core->OverlaidCount();
    if (tWindow* w = core->FocusedWindow()) s.focused = w->Identity();
    return s;
}

TEST(TuningStartMode, OnlyTuningTestOpensTheFormOverTheFirstPage) {
    struct tCase {
        u32 mode;
        u16 overlaid;
        tWindowIdentity focused;
    } const cases[] = {
        {0, 0, kFullSonarChart},
        {1, 0, kFullSonarChart},
        {2, 0, kFullSonarChart},
        {kTuningStartMode, 1, kSonarTestWindow},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.mode);
        tUnitHarness unit;
        tHarnessOptions options;
        options.testMode = c.mode;
        ASSERT_TRUE(unit.Boot(options));
        const tScreenWindows s = ScreenWindows();
        EXPECT_GE(s.panes, 1u) << "the first page lies under the form";
        EXPECT_EQ(s.overlaid, c.overlaid);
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
    ASSERT_TRUE(unit.Click("EXIT"));
    ASSERT_EQ(ScreenWindows().overlaid, 0u);

    ASSERT_TRUE(unit.RunOnTask([] { tInterfaceGroupManager().OpenFirstGroup(); }));
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_EQ(ScreenWindows().overlaid, 0u);
    EXPECT_EQ(ScreenWindows().focused, kFullSonarChart);

    // A new start opens it again.
    ASSERT_TRUE(unit.Restart());
    EXPECT_EQ(ScreenWindows().focused, kSonarTestWindow);
}

} // namespace
