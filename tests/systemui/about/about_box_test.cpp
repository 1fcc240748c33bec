// "About" in the settings menus, reached by keys as a user does: a box with the software's
// identity (the serial line only on models with the serial option) and one "OK" button.
#include "tests/support/service_window_fixture.h"

namespace {

class AboutBox : public ServiceWindowTest {
protected:
    // MENU, Settings (the last row), System (its first), About (the last of System).
    bool ChooseAbout() {
        for (const char* key : {"MENU", "UP", "ENTER", "ENTER", "UP", "ENTER"})
            if (!unit.Click(key)) return false;
        return unit.RunFor(200);
    }
};

TEST_F(AboutBox, ShowsTheSoftwareInformationLinesWithOneOkButton) {
    struct tCase {
        const char* model;
        const char* text;
    };
    for (const tCase& c :
         {tCase{"FF140", "FF140\nProduct Version: 2.6.0\nVarnelOS Version: 1.42.3\nBuild: RR13734F\n"
                         "Sep 14 2010  14:21:52"},
          tCase{"FF270", "Serial #: WIN32\nFF270\nProduct Version: 2.6.0\nVarnelOS Version: 1.42.3\n"
                         "Build: RR13734F\nSep 14 2010  14:21:52"}}) {
        SCOPED_TRACE(c.model);
        ASSERT_TRUE(Boot(c.model));
        ASSERT_TRUE(ChooseAbout());
        tWndPopupBox* box = FocusedPopupBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(Utf8Of(box->title), "About");
        EXPECT_EQ(Utf8Of(box->Text()), c.text);
        ASSERT_EQ(box->Buttons().count, 1u);
        EXPECT_EQ(Utf8Of(box->Buttons().labels[0]), "OK");
        // OK: back in System, where About was chosen.
        ASSERT_TRUE(unit.Click("ENTER") && unit.RunFor(100));
        EXPECT_EQ(FocusedPopupBox(), nullptr);
        ASSERT_NE(Focused(), nullptr);
        EXPECT_EQ(Utf8Of(Focused()->title), "System");
        EXPECT_FALSE(unit.PoweredOff());
        unit.ShutDown();
    }
}

} // namespace
