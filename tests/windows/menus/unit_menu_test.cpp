// Menus on a booted unit: MENU on a pane opens its context menu through the window hook,
// the arrows move over the selectable rows, Enter on a row delivers the record to the
// pane, whose bound slot opens a sub-menu over the menu (any other answer closes the
// row's level), a drop-down row edits under the edit lock, Exit closes a level, entries
// that are no rows are left out, long menus scroll. Two steps are goldens
// (tests/golden/windows/).
#include "tests/support/menu_test_factory.h"
#include "tests/support/stored_test_page.h"

#include "controls/drop_down/drop_down_box.h"
#include "graphics/colors/color_ids.h"
#include "graphics/server/graphics_server.h"
#include "storage/settings/interface_data_storage.h"
#include "lib/text/text_table.h"
#include "tests/support/lcd_contrast.h"
#include "tests/support/stored_display_options.h"
#include "tests/support/unit_harness.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/group_manager/group_manager_messages.h"
#include "windows/menus/menu_geometry.h"
#include "windows/window/window_layer.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace unit_menu_test {

namespace {

constexpr tWindowIdentity kPane{0, 20};

tMenuEntry Row(u32 type, i16 key) { return {{kMenuRowGroup, type}, key}; }

// The settings the test binds to the records: Settings and Units open sub-menus, Depth
// is a drop-down of three units, Advanced mode a toggle, Shallow depth a value.
struct tTestSettings {
    i32 depthUnit = 0;
    bool advanced = true;
    i32 depthChoices = 0;

    i32 OpenSettings(tMenuCall& call) {
        const tMenuEntry rows[] = {Row(5003, 1), Row(5039, 2), Row(5040, 3), Row(5041, 4), Row(5058, 5)};
        call.owner->OpenMenu(rows, 5, MenuRecordType(38));
        return 0;
    }
    i32 OpenUnits(tMenuCall& call) {
        const tMenuEntry rows[] = {Row(5045, 1), Row(5046, 2), Row(5049, 3), Row(35, 4), Row(5042, 5), Row(5078, 6)};
        call.owner->OpenMenu(rows, 6, MenuRecordType(40));
        return 0;
    }
    i32 FillDepth(tMenuCall& call) {
        if (!call.dropDown) return 0;
        call.dropDown->Clear();
        for (const char* unit : {"Feet", "Fathoms", "Meters"}) call.dropDown->AddItem(tString(unit));
        call.dropDown->SetSelection(depthUnit);
        return 0;
    }
    i32 ChooseDepth(tMenuCall& call) {
        depthUnit = call.selection;
        ++depthChoices;
        return 0;
    }
    i32 Advanced(tMenuCall&) { return advanced ? 1 : 0; }
    // The action of the rows the test only shows (a row without one is drawn off).
    i32 Nothing(tMenuCall&) { return 0; }
    i32 ShallowText(tMenuCall& call) {
        if (call.valueText) *call.valueText = tString("10.0 ft");
        return 0;
    }
};

class UnitMenuTest : public UnitHarnessTest {
protected:
    void SetUp() override {
        // A model without the demo feature: the built-in sonar scene would show
        // "Simulating" in the status bar of every frame.
        ASSERT_TRUE(unit.Boot({.model = "FF210"}));
        SetWindowFactory(&factory);
        // The menus alone: the unit's own settings bindings are taken away.
        ResetMenuRegistrations();
        BindMenuRecordSlot(38, 0, MenuCallback<&tTestSettings::OpenSettings>(settings));
        BindMenuRecordSlot(40, 0, MenuCallback<&tTestSettings::OpenUnits>(settings));
        BindMenuRecordSlot(49, 4, MenuCallback<&tTestSettings::FillDepth>(settings));
        BindMenuRecordSlot(49, 0, MenuCallback<&tTestSettings::ChooseDepth>(settings));
        BindMenuRecordSlot(42, 3, MenuCallback<&tTestSettings::Advanced>(settings));
        BindMenuRecordSlot(78, 4, MenuCallback<&tTestSettings::ShallowText>(settings));
        for (u32 shown : {3, 36, 39, 41, 42, 45, 46, 58, 78})
            BindMenuRecordSlot(shown, 0, MenuCallback<&tTestSettings::Nothing>(settings));
        ASSERT_TRUE(unit.RunOnTask([] { StoreTestPage(1, {{kPane}}); }));
        ASSERT_EQ(unit.Post<tMsgGMOpenGroup>(kGroupManagerPackageId, 1u, 0u), 0);
        ASSERT_TRUE(unit.RunFor(100));
    }
    void TearDown() override {
        ResetMenuRegistrations();
        UnitHarnessTest::TearDown();
    }

    void Key(const char* name) {
        ASSERT_TRUE(unit.Click(name));
        ASSERT_TRUE(unit.RunFor(50));
    }
    // Runs a call on the menu state on a task (its mutex takes no other thread).
    template <class F> auto State(F call) {
        decltype(call(MenuState())) result{};
        EXPECT_TRUE(unit.RunOnTask([&] { result = call(MenuState()); }));
        return result;
    }
    i16 Depth() { return State([](tMenuState& m) { return m.GetDepth(); }); }
    // The open menu on top (the unit is idle).
    tWndMenu* Menu() {
        tWindow* w = GroupManager().Core()->FocusedWindow();
        return w && w->Identity() == kMenuWindowIdentity ? static_cast<tWndMenu*>(w) : nullptr;
    }
    std::vector<std::string> RowTitles() {
        std::vector<std::string> titles;
        for (u32 i = 0; Menu() && i < Menu()->RowCount(); ++i) titles.push_back(Menu()->Row(i)->TitleText());
        return titles;
    }
    std::string MenuTitle() {
        char text[128] = {};
        if (Menu()) Menu()->title.ToUtf8(text, sizeof text);
        return text;
    }
    u8 Grey(u32 colorId) {
        u8 grey = 0;
        EXPECT_TRUE(unit.RunOnTask([&] { grey = GraphicsServer().GreyOfColorId(colorId); }));
        return grey;
    }

    tMenuTestFactory factory;
    tTestSettings settings;
};

TEST_F(UnitMenuTest, MenuOnAPaneOpensItsContextMenuAndTheArrowsSkipTheSeparator) {
    Key("MENU");
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Depth(), 1);
    EXPECT_EQ(State([](tMenuState& m) { return m.GetCurrentMenuId(); }), kContextMenuId);
    EXPECT_EQ(MenuTitle(), "Test pane");
    EXPECT_EQ(RowTitles(), (std::vector<std::string>{"Overlay data", "", "Settings"}));
    EXPECT_FALSE(Menu()->Row(1)->Selectable());
    EXPECT_EQ(Menu()->Selected(), 0);
    Key("DOWN");
    EXPECT_EQ(Menu()->Selected(), 2);
    EXPECT_EQ(State([](tMenuState& m) { return m.GetSelectedItem(); }), 2);
    Key("DOWN"); // wraps round
    EXPECT_EQ(Menu()->Selected(), 0);
    Key("UP");
    EXPECT_EQ(Menu()->Selected(), 2);
    Key("EXIT");
    EXPECT_EQ(Depth(), 0);
    EXPECT_EQ(State([](tMenuState& m) { return m.MenuEntryCount(); }), 0);
    EXPECT_TRUE(factory.answers.empty());
}

TEST_F(UnitMenuTest, EntriesThatAreNoRowsAreLeftOutWithATraceLine) {
    unit.ClearTrace();
    State([](tMenuState& m) {
        m.AddMenuEntry({4, 5083}, 1);
        m.AddMenuEntry({4, 9999}, 2);
        return m.AddMenuEntry({3, 5001}, 3);
    });
    Key("MENU");
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(RowTitles(), (std::vector<std::string>{"Overlay data", "", "Settings"}));
    EXPECT_EQ(unit.TraceCount("is no menu row"), 3u);
}

TEST_F(UnitMenuTest, TheHookWithoutEntriesOpensNoMenu) {
    ASSERT_NE(factory.lastPane, nullptr);
    ASSERT_TRUE(unit.RunOnTask([&] {
        tOwnerLockGuard lock(factory.lastPane->OwnerLock());
        MenuState().ClearMenuEntries();
        OpenWindowMenu(*factory.lastPane);
    }));
    EXPECT_EQ(Depth(), 0);
    EXPECT_EQ(factory.menusMade, 0);
}

TEST_F(UnitMenuTest, RightAndEnterDeliverTheRecordToTheOwnerAndASubMenuOpensOverTheLevel) {
    Key("MENU");
    Key("RIGHT"); // "Overlay data": its action opens nothing, so the level closes after the answer
    EXPECT_EQ(factory.answers, (std::vector<tDialogAnswer>{{36, 3, 1}}));
    EXPECT_EQ(Depth(), 0);
    Key("MENU");
    Key("DOWN");
    Key("ENTER"); // "Settings" opens its sub-menu over the context menu
    EXPECT_EQ(factory.answers.back(), (tDialogAnswer{38, 6, 1}));
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Depth(), 2);
    EXPECT_EQ(MenuTitle(), "Settings");
    EXPECT_EQ(RowTitles(), (std::vector<std::string>{"System", "Alarms", "Units", "Simulator", "Sonar"}));
    EXPECT_EQ(Menu()->Selected(), 0);
    EXPECT_EQ(State([](tMenuState& m) { return m.MenuEntryCount(); }), 0) << "the context entries stay below";
    Key("LEFT"); // a record row closes its level: back to the context menu's "Settings"
    EXPECT_EQ(Depth(), 1);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(MenuTitle(), "Test pane");
    EXPECT_EQ(Menu()->Selected(), 2);
}

TEST_F(UnitMenuTest, SettingsMenuGolden) {
    Key("MENU");
    Key("DOWN");
    Key("ENTER");
    ASSERT_NE(Menu(), nullptr);
    EXPECT_TRUE(unit.LcdMatchesGolden("menu_settings"));
    // Pixels: the menu is 360 wide, centred: x 60..419; 5 rows under a 25-pixel title,
    // the help box below: height 25 + 140 + 44 + 4 = 213, y (480 - 213) / 2 = 133.
    ASSERT_EQ(LayoutMetrics().titleRowHeight, 25);
    const tWndMenu& m = *Menu();
    EXPECT_EQ(m.x, 60);
    EXPECT_EQ(m.y, 133);
    EXPECT_EQ(m.h, 213);
    // Row 0 (selected) at y 158..185, row 1 at 186..213; a pixel left of the titles.
    EXPECT_EQ(unit.LcdPixel(70, 160), Grey(kColorMenuBand));
    EXPECT_EQ(unit.LcdPixel(70, 188), Grey(kColorListBack));
    // The sub-menu mark of row 1: right edge x 417, mark from 417 - 8 - 6 = 403, its
    // middle row (y = 186 + 14) filled at columns 4..6 (x 407..409), empty at column 0.
    EXPECT_EQ(unit.LcdPixel(408, 200), Grey(kColorText));
    EXPECT_EQ(unit.LcdPixel(403, 200), Grey(kColorListBack));
}

// In every colour scheme the selected row's bar stands out from the other rows and its
// title from the bar; the night scheme's menu is a golden.
TEST_F(UnitMenuTest, TheSelectedRowStandsOutInEveryScheme) {
    for (u16 scheme : {u16(0), u16(1), u16(2)}) {
        SCOPED_TRACE(scheme);
        ASSERT_TRUE(StoreDisplayOptionWord(unit, tDisplayOptions::kScheme, scheme));
        Key("MENU");
        Key("DOWN");
        Key("ENTER");
        ASSERT_NE(Menu(), nullptr);
        if (scheme == 2) {
            EXPECT_TRUE(unit.LcdMatchesGolden("menu_settings_night"));
        }
        // Row 0 (selected, "System") at y 158..185, row 1 at 186..213, as in the day's
        // golden; left of the titles only the bars show.
        const u8 band = unit.LcdPixel(70, 160), row = unit.LcdPixel(70, 188);
        EXPECT_EQ(band, Grey(kColorMenuBand));
        EXPECT_EQ(row, Grey(kColorListBack));
        EXPECT_GE(fftest::LcdContrast(band, row), 96) << int(band) << " beside " << int(row);
        // The title's ink on the bar: the grey of most of the pixels that are not the bar.
        std::map<u8, int> ink;
        for (i32 y = 160; y <= 183; ++y)
            for (i32 x = 93; x <= 200; ++x)
                if (const u8 p = unit.LcdPixel(x, y); p != band) ++ink[p];
        ASSERT_FALSE(ink.empty());
        const auto most = std::max_element(ink.begin(), ink.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        EXPECT_EQ(most->first, Grey(kColorHighlightText));
        EXPECT_GE(fftest::LcdContrast(most->first, band), 96) << int(most->first) << " on " << int(band);
        while (Menu()) Key("EXIT");
    }
}

TEST_F(UnitMenuTest, DropDownRowEditsUnderTheEditLockAndEnterDeliversItsSelection) {
    Key("MENU");
    Key("DOWN");
    Key("ENTER"); // Settings
    Key("DOWN");
    Key("DOWN");
    Key("ENTER"); // Units
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(MenuTitle(), "Units");
    EXPECT_EQ(RowTitles(),
              (std::vector<std::string>{"Mode", "Distance", "Depth", "", "Advanced mode", "Depth"}));
    Key("DOWN");
    Key("DOWN");
    ASSERT_EQ(Menu()->Selected(), 2);
    const size_t answers = factory.answers.size();
    Key("ENTER"); // first Enter: edit mode, the lock set, nothing delivered
    EXPECT_EQ(State([](tMenuState& m) { return m.GetEditLock(); }), 1);
    EXPECT_EQ(factory.answers.size(), answers);
    ASSERT_TRUE(Menu()->Row(2)->Editing());
    Key("DOWN"); // the drop-down's selection moves, the menu's does not
    EXPECT_EQ(Menu()->Selected(), 2);
    EXPECT_EQ(Menu()->Row(2)->DropDown()->GetSelection(), 1);
    EXPECT_TRUE(unit.LcdMatchesGolden("menu_units_depth_editing"));
    Key("DOWN");
    Key("ENTER"); // second Enter: the lock cleared, (49, 6) to the owner with Meters
    EXPECT_EQ(State([](tMenuState& m) { return m.GetEditLock(); }), 0);
    EXPECT_EQ(factory.answers.back(), (tDialogAnswer{49, 6, 3}));
    EXPECT_EQ(settings.depthUnit, 2);
    // Only the Units level closed: Settings shows with "Units" selected.
    EXPECT_EQ(Depth(), 2);
    EXPECT_EQ(MenuTitle(), "Settings");
    EXPECT_EQ(Menu()->Selected(), 2);
}

TEST_F(UnitMenuTest, LeftCancelsADropDownEditAndExitClosesTheLevel) {
    Key("MENU");
    Key("DOWN");
    Key("ENTER");
    Key("DOWN");
    Key("DOWN");
    Key("ENTER"); // Units
    Key("DOWN");
    Key("DOWN");
    Key("ENTER");
    Key("DOWN");
    Key("LEFT");
    EXPECT_EQ(State([](tMenuState& m) { return m.GetEditLock(); }), 0);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_FALSE(Menu()->Row(2)->Editing());
    EXPECT_EQ(Menu()->Row(2)->DropDown()->GetSelection(), 0);
    EXPECT_EQ(settings.depthChoices, 0);
    Key("EXIT");
    EXPECT_EQ(Depth(), 2);
    EXPECT_EQ(MenuTitle(), "Settings");
}

TEST_F(UnitMenuTest, ALongMenuScrollsToKeepTheSelectionShown) {
    ASSERT_TRUE(unit.RunOnTask([] {
        tMenuEntry rows[14];
        const u32 types[14] = {5001, 5002, 5003, 5005, 5007, 5015, 5036, 5037, 5038, 5039, 5040, 5041, 5042, 5043};
        for (u32 i = 0; i < 14; ++i) rows[i] = Row(types[i], i16(i));
        tMenuState& menus = MenuState();
        menus.ClearMenuItemEntries();
        for (const tMenuEntry& r : rows) menus.AddMenuItemEntry(r.identity, u16(r.key));
        menus.PushMenu(7);
    }));
    ASSERT_TRUE(unit.RunFor(50));
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Menu()->RowCount(), 14u);
    for (int i = 0; i < 11; ++i) Key("DOWN");
    EXPECT_EQ(Menu()->Selected(), 11);
    EXPECT_EQ(Menu()->FirstShown(), 2u);
    EXPECT_EQ(Menu()->h, 25 + 10 * kMenuItemHeight + kMenuHelpHeight + 4);
    Key("UP");
    Key("UP");
    Key("UP");
    EXPECT_EQ(Menu()->FirstShown(), 2u);
    for (int i = 0; i < 6; ++i) Key("UP");
    EXPECT_EQ(Menu()->Selected(), 2);
    EXPECT_EQ(Menu()->FirstShown(), 2u);
    Key("UP");
    EXPECT_EQ(Menu()->FirstShown(), 1u);
}

} // namespace

namespace {

struct tRowLog {
    std::vector<u32> codes;
    i32 On(tMenuCall& call) {
        codes.push_back(call.code);
        return 0;
    }
};

// A row that is not a record answers through its own callback and does not close the
// menu; Left at the first level closes nothing. The separator draws only its line.
TEST_F(UnitMenuTest, AnAddedRowCallsItsCallbackInPlaceAndTheSeparatorIsALine) {
    tRowLog log;
    tMenuRowDef row;
    row.type = 1000;
    row.title = kTextMenuShow;
    row.help = kTextMenuShowHelp;
    row.kind = kMenuKindToggle;
    row.callbacks[0] = MenuCallback<&tRowLog::On>(log);
    ASSERT_TRUE(AddMenuRow(row));
    State([](tMenuState& m) { return m.AddMenuEntry({4, 1000}, 100); });
    Key("MENU");
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(RowTitles(), (std::vector<std::string>{"Show", "Overlay data", "", "Settings"}));
    Key("RIGHT");
    Key("ENTER");
    EXPECT_EQ(log.codes, (std::vector<u32>{3, 6}));
    EXPECT_EQ(Depth(), 1);
    EXPECT_TRUE(factory.answers.empty());
    Key("LEFT");
    EXPECT_EQ(Depth(), 1);
    // Four rows: height 25 + 112 + 44 + 4 = 185, y (480 - 185) / 2 = 147, rows from 172;
    // the separator (row 2) at 228..255, its line at y 242 from x 70 to 409.
    ASSERT_EQ(Menu()->y, 147);
    EXPECT_EQ(unit.LcdPixel(200, 242), Grey(kColorInk));
    EXPECT_EQ(unit.LcdPixel(200, 238), Grey(kColorListBack));
    EXPECT_EQ(unit.LcdPixel(69, 242), Grey(kColorListBack));
    EXPECT_EQ(unit.LcdPixel(409, 242), Grey(kColorInk));
    EXPECT_EQ(unit.LcdPixel(410, 242), Grey(kColorListBack));
}

} // namespace

} // namespace unit_menu_test
