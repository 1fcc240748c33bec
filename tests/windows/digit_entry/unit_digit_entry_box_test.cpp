// The shallow alarm's depth edited too large on a booted unit (Settings > Alarms > Shallow
// > Depth, UP, UP, RIGHT, UP, ENTER): the error box shows over the page alone, as the
// same box opened over the page without the entry, and closing it brings the entry back
// as it was.
#include "tests/support/picture_difference.h"
#include "tests/support/unit_harness.h"

#include "windows/digit_entry/digit_entry_window.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/popup_box/popup_box.h"

namespace {

class DigitEntryBoxUnit : public UnitHarnessTest {
protected:
    // A model without the built-in scene: the page under the boxes stays as it is.
    void SetUp() override { ASSERT_TRUE(unit.Boot({.model = "FF210"})); }
    void Keys(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            ASSERT_TRUE(unit.Click(name));
            ASSERT_TRUE(unit.RunFor(50));
        }
    }
    tWindow* Top() const { return GroupManager().Core()->FocusedWindow(); }
};

TEST_F(DigitEntryBoxUnit, TheTooLargeBoxShowsAloneAndLeavesTheEntryAsItWas) {
    Keys({"MENU", "UP", "ENTER", "DOWN", "ENTER", "ENTER", "DOWN", "UP", "UP", "RIGHT", "UP"});
    ASSERT_NE(Top(), nullptr);
    ASSERT_EQ(Top()->Identity(), kDigitEntryIdentity);
    const tGoldenPicture entry = unit.Lcd();
    Keys({"ENTER"});
    ASSERT_EQ(Top()->Identity(), kPopupBoxIdentity);
    const tWndPopupBox& box = *static_cast<const tWndPopupBox*>(Top());
    const tString title = box.title, text = box.Text();
    const tGoldenPicture shown = unit.Lcd();

    // OK: the entry again, pixel for pixel as before ENTER.
    Keys({"ENTER"});
    ASSERT_EQ(Top()->Identity(), kDigitEntryIdentity);
    EXPECT_TRUE(unit.Lcd().rgb == entry.rgb);

    // The same box opened over the page, the entry and every menu (Shallow, Alarms,
    // Settings, the page's menu) closed.
    Keys({"EXIT", "EXIT", "EXIT", "EXIT", "EXIT"});
    ASSERT_EQ(GroupManager().Core()->OverlaidCount(), 0);
    ASSERT_TRUE(unit.RunOnTask([&] {
        tOwnerLockGuard lock(GroupManager().OwnerLock());
        tPopupBoxTexts texts;
        ASSERT_TRUE(tWndPopupBox::Open(*Top(), title, text, kPopupErrorIcon, texts));
    }));
    ASSERT_TRUE(unit.RunFor(50));
    ASSERT_EQ(Top()->Identity(), kPopupBoxIdentity);
    const tGoldenPicture again = unit.Lcd();
    const tDifferingBox d = DifferingBox(shown.rgb, again.rgb, again.width, again.height);
    EXPECT_TRUE(d.Empty()) << "differing pixels from (" << d.left << ", " << d.top << ") to (" << d.right << ", "
                               << d.bottom << ")";
}

} // namespace
