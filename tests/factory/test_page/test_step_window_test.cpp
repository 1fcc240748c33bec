// The step windows that end their step the plain way: Exit or Pages, on its release only,
// asks the page for the next step and closes the window.
#include "factory/serial_test/serial_test_window.h"
#include "factory/software_info/software_info_window.h"
#include "factory/special_modes/special_modes_window.h"
#include "factory/test_page/test_steps.h"
#include "tests/support/test_step_windows.h"

#include <gtest/gtest.h>

namespace {

using TestStepWindow = TestStepWindowTest;

TEST_F(TestStepWindow, ExitOrPagesReleasedGoesOnToTheNextStep) {
    const struct {
        const char* name;
        bool (*open)(tWndTestPage&);
        tWindowIdentity identity;
    } windows[] = {
        {"serial test", &OpenSerialTestStep, kSerialTestWindow},
        {"software information", &OpenSoftwareInfoStep, kSoftwareInfoWindow},
        {"special modes", &OpenSpecialModesStep, kSpecialModesWindow},
    };
    for (const auto& w : windows) {
        for (const char* key : {"EXIT", "PAGES"}) {
            SCOPED_TRACE(std::string(w.name) + " " + key);
            ASSERT_TRUE(BootAndOpenStep("FF140", w.open));
            const i16 step = FindTestPage()->StepIndex();
            unit.Press(key);
            ASSERT_TRUE(unit.RunFor(100));
            EXPECT_NE(Find(w.identity), nullptr) << "left on the press";
            unit.Release(key);
            ASSERT_TRUE(unit.RunFor(100));
            EXPECT_EQ(Find(w.identity), nullptr);
            EXPECT_EQ(FindTestPage()->StepIndex(), step + 1);
            EXPECT_FALSE(unit.PoweredOff());
        }
    }
}

} // namespace
