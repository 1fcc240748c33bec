// "About" in the settings menus, reached by keys as a user does: a box with the software's
// identity (the serial line only on models with the serial option) and one "OK" button.
#include "service/about/about_box.h"

#include "support/string_text.h"
#include "support/unit_harness.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/popup_box/popup_box.h"

#include <gtest/gtest.h>

namespace {

tWndPopupBox* PopupBox() {
    tWindow* w = GroupManager().Core() ? GroupManager().Core()->FocusedWindow() : nullptr;
    if (!w || w->Identity().group != kPopupBoxIdentity.group || w->Identity().type != kPopupBoxIdentity.type)
        return nullptr;
    return static_cast<tWndPopupBox*>(w);
}

// MENU, Settings (the last row), System (its first), About (the last of System).
bool ChooseAbout(tUnitHarness& unit) {
    for (const char* key : {"MENU", "UP", "ENTER", "ENTER", "UP", "ENTER"})
        if (!unit.Click(key)) return false;
    return unit.RunFor(200);
}

TEST(AboutBox, ShowsTheSoftwareInformationLinesWithOneOkButton) {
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
        tUnitHarness unit;
        ASSERT_TRUE(unit.Boot({.model = c.model}));
        ASSERT_TRUE(ChooseAbout(unit));
        tWndPopupBox* box = PopupBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(Utf8Of(box->title), "About");
        EXPECT_EQ(Utf8Of(box->Text()), c.text);
        ASSERT_EQ(box->Buttons().count, 1u);
        EXPECT_EQ(Utf8Of(box->Buttons().labels[0]), "OK");
        ASSERT_TRUE(unit.Click("ENTER"));
        EXPECT_EQ(PopupBox(), nullptr);
        EXPECT_FALSE(unit.PoweredOff());
    }
}

} // namespace
