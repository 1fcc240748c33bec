// The menu levels on a booted unit with its own settings menus: a sub-menu opens over its
// parent; Exit and Left go back one level to the row that opened it, shown as it was; a
// toggle or a value chosen closes only the level it was chosen in; MENU closes them all;
// the stack holds 20 levels, as many of them shown as the GroupManager holds windows.
#include "tests/support/unit_harness.h"

#include "lib/settings/settings_record.h"
#include "lib/settings/units.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/menu_server/menu_state.h"
#include "windows/menus/menu_item_window.h"
#include "windows/menus/menu_window.h"
#include "windows/window_factory/window_factory_settings.h"

#include <string>
#include <vector>

namespace {

// The page's sonar chart has no title, so neither has its context menu.
constexpr const char* kChartMenuTitle = "";

class MenuLevelsUnit : public UnitHarnessTest {
protected:
    // A model without the built-in scene: the chart round the menus stays as it is.
    void SetUp() override { ASSERT_TRUE(unit.Boot({.model = "FF210"})); }
    void Key(const char* name) {
        ASSERT_TRUE(unit.Click(name));
        ASSERT_TRUE(unit.RunFor(50));
    }
    void Keys(std::initializer_list<const char*> names) {
        for (const char* name : names) Key(name);
    }
    template <class F> auto State(F call) {
        decltype(call(MenuState())) result{};
        EXPECT_TRUE(unit.RunOnTask([&] { result = call(MenuState()); }));
        return result;
    }
    i16 Depth() { return State([](tMenuState& m) { return m.GetDepth(); }); }
    i16 StoredSelection() { return State([](tMenuState& m) { return m.GetSelectedItem(); }); }
    u16 Overlaid() { return GroupManager().Core()->OverlaidCount(); }
    // The menu keys go to (null when the focused window is no menu); the unit is idle.
    tWndMenu* Top() {
        tWindow* w = GroupManager().Core()->FocusedWindow();
        return w && w->Identity() == kMenuWindowIdentity ? static_cast<tWndMenu*>(w) : nullptr;
    }
    std::string TopTitle() {
        char text[64] = {};
        if (tWndMenu* m = Top()) m->title.ToUtf8(text, sizeof text);
        return text;
    }
    std::string SelectedRow() {
        tWndMenu* m = Top();
        return m && m->Selected() >= 0 ? m->Row(u32(m->Selected()))->TitleText() : "";
    }
    // The menu level shown: its title, the selected row, the stack's depth and selection.
    void ExpectLevel(const std::string& title, const std::string& row, i16 depth, const char* where) {
        SCOPED_TRACE(where);
        ASSERT_NE(Top(), nullptr);
        EXPECT_EQ(TopTitle(), title);
        EXPECT_EQ(SelectedRow(), row);
        EXPECT_EQ(Depth(), depth);
        EXPECT_EQ(Overlaid(), u16(depth));
        EXPECT_EQ(StoredSelection(), Top()->Selected());
    }
};

TEST_F(MenuLevelsUnit, ExitAndLeftGoBackOneLevelToTheRowThatOpenedTheSubMenu) {
    Keys({"MENU", "UP", "ENTER"});
    ExpectLevel("Settings", "System", 2, "Settings over the context menu");
    Keys({"DOWN", "ENTER"});
    ExpectLevel("Alarms", "Shallow", 3, "Alarms over Settings");
    const tGoldenPicture alarms = unit.Lcd();
    Key("RIGHT"); // Right opens a sub-menu as Enter does
    ExpectLevel("Shallow", "Enabled", 4, "Shallow over Alarms");
    Key("DOWN");
    ExpectLevel("Shallow", "Depth", 4, "Depth selected");
    // Only the top level is drawn: Settings' title bar (y 133..157 for its 5 rows) is
    // not seen round the smaller menu (y 175..303 for 2 rows).
    EXPECT_EQ(unit.LcdPixel(240, 140), unit.LcdPixel(240, 440));

    Key("EXIT");
    ExpectLevel("Alarms", "Shallow", 3, "Exit in Shallow");
    // Shown as it was: nothing of the closed sub-menu stays on the screen.
    EXPECT_TRUE(unit.Lcd().rgb == alarms.rgb);
    Key("LEFT");
    ExpectLevel("Settings", "Alarms", 2, "Left in Alarms");
    Key("EXIT");
    ExpectLevel(kChartMenuTitle, "Settings", 1, "Exit in Settings");
    // Down again from the parent's own selection, and in once more.
    Keys({"ENTER", "DOWN", "DOWN"});
    ExpectLevel("Settings", "Units", 2, "Settings again");
    Key("LEFT");
    ExpectLevel(kChartMenuTitle, "Settings", 1, "Left in Settings");
    Key("EXIT");
    EXPECT_EQ(Depth(), 0);
    EXPECT_EQ(Overlaid(), 0);
    EXPECT_EQ(Top(), nullptr);
}

TEST_F(MenuLevelsUnit, TheShallowDepthEntryGivesTheFocusBackToShallowWhenItCloses) {
    Keys({"MENU", "UP", "ENTER", "DOWN", "ENTER", "ENTER", "DOWN"});
    ExpectLevel("Shallow", "Depth", 4, "Depth selected");
    for (const char* closing : {"ENTER", "EXIT"}) {
        SCOPED_TRACE(closing);
        Key("ENTER"); // the digit entry opens over the menus
        EXPECT_EQ(Top(), nullptr) << "the entry has the keys";
        Key(closing);
        ExpectLevel("Shallow", "Depth", 4, "the entry closed");
    }
}

TEST_F(MenuLevelsUnit, AToggleOrAValueChosenClosesOnlyItsOwnLevel) {
    Keys({"MENU", "UP", "ENTER", "ENTER", "DOWN", "DOWN", "DOWN"});
    ExpectLevel("System", "Advanced mode", 3, "System");
    Key("ENTER");
    ExpectLevel("Settings", "System", 2, "the toggle chosen");
    u8 advanced = 0;
    ASSERT_TRUE(unit.RunOnTask([&] { advanced = WindowFactorySettings().advancedUser; }));
    EXPECT_EQ(advanced, 1);

    // Units > Depth: the drop-down's first Enter edits, the second takes Meters.
    Keys({"DOWN", "DOWN", "RIGHT", "DOWN", "DOWN", "DOWN", "DOWN"});
    ExpectLevel("Units", "Depth", 3, "Units");
    Keys({"ENTER", "DOWN", "DOWN"});
    EXPECT_EQ(Depth(), 3) << "editing the drop-down";
    Key("ENTER");
    ExpectLevel("Settings", "Units", 2, "the value chosen");
    UnitsSettings units;
    ASSERT_TRUE(unit.RunOnTask([&] { LoadUnitsSettings(units); }));
    EXPECT_EQ(units.choice[kUnitsDepth], kDepthMetres);

    // MENU closes every level.
    Keys({"RIGHT", "MENU"});
    EXPECT_EQ(Depth(), 0);
    EXPECT_EQ(Overlaid(), 0);
}

TEST_F(MenuLevelsUnit, TheStackHoldsTwentyLevelsAndDropsThoseTheScreenCannotHold) {
    // Twenty-one menus pushed at once, each of two rows (the owner lock holds the
    // GroupManager off until the last push).
    u32 top = 0;
    i16 depth = 0;
    ASSERT_TRUE(unit.RunOnTask([&] {
        tOwnerLockGuard lock(GroupManager().OwnerLock());
        tMenuState& menus = MenuState();
        for (u32 level = 0; level < 21; ++level) {
            menus.ClearMenuItemEntries();
            menus.AddMenuItemEntry({kMenuRowGroup, MenuRecordType(39)}, 1);
            menus.AddMenuItemEntry({kMenuRowGroup, MenuRecordType(40)}, 2);
            menus.PushMenu(1100 + level);
        }
        depth = menus.GetDepth();
        top = menus.GetCurrentMenuId();
    }));
    EXPECT_EQ(depth, kMaxMenuDepth);
    EXPECT_EQ(top, 1119u) << "the 21st level is not recorded";
    // The GroupManager shows 15 overlaid windows; the levels it refused leave the stack,
    // so that every Exit closes a level that is shown.
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_EQ(Overlaid(), 15);
    EXPECT_EQ(unit.TraceCount("Too many overlaid windows"), 5u);
    EXPECT_EQ(Depth(), 15);
    for (int level = 15; level > 0; --level) {
        ASSERT_NE(Top(), nullptr) << level;
        Key("EXIT");
        EXPECT_EQ(Depth(), level - 1);
        EXPECT_EQ(Overlaid(), level - 1);
    }
    // The page takes MENU again.
    Key("MENU");
    EXPECT_EQ(Depth(), 1);
    EXPECT_EQ(TopTitle(), kChartMenuTitle);
}

} // namespace
