// "Restore defaults" asks first: choosing it opens a question box over the menu's owner
// ("Yes" and "No", "No" focused), and the box's answer reaches the record's slot 1 with
// the button; the Units rows' drop-downs are filled from the units record; a sub-menu
// record opens its rows as a menu of the owner.
#include "tests/windows/test_window_factory.h"
#include "tests/windows/window_fixture.h"

#include "controls/drop_down/drop_down_box.h"
#include "lib/settings/units.h"
#include "windows/menu_server/menu_state.h"
#include "windows/menus/menu_item_records.h"
#include "windows/popup_box/popup_box.h"
#include "windows/settings_menus/settings_menus.h"
#include "windows/settings_menus/units_rows.h"

#include <string>
#include <vector>

namespace settings_restore_question_test {

namespace {

// The recording callback is a lambda without captures, so it can't reach a test's locals and
// writes here instead. The vector outlives each test, which is why SetUp clears it.
std::vector<u32>& Answers() {
    static std::vector<u32> answers;
    return answers;
}

std::string Utf8(const tString& s) {
    char buf[128] = {};
    s.ToUtf8(buf, sizeof buf);
    return buf;
}

class SettingsMenuRows : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Registrations are shared between tests: the reset drops slots an earlier test bound, and
        // the install then binds the settings menus' own.
        ResetMenuRegistrations();
        InstallSettingsMenus();
        factory = new tTestWindowFactory(ownerLock, screen);
        owner.Assign(new tTestWindow({0, 1001}, 0, u32(kScreenWidth) | u32(kScreenHeight) << 16, 0, 0, ownerLock,
                                     screen, factory, 0));
        Answers().clear();
    }
    void TearDown() override {
        // Window references go first, both the owner's and those held by the recorded requests,
        // because the windows were built with this factory and must not outlive it.
        owner.Reset();
        requests.added.clear();
        delete factory;
        ResetMenuRegistrations();
        SaveUnitsSettings(UnitsSettings{});
        WindowTest::TearDown();
    }

    static void Click(tWindow& w, u32 key) {
        w.HandleEvent(KeyPressEvent(key), 0, 0);
        w.HandleEvent(KeyReleaseEvent(key), 0, 0);
    }

    // Chooses "Restore defaults" and gives the box it opened.
    tWndPopupBox* Ask() {
        tMenuCall call;
        call.owner = owner.Get();
        call.code = 6;
        // Emptying the log first lets the comparison below see only what this call requests; a
        // close left over from the previous box would make it fail. Null means the slot didn't
        // return 1 or the requests differed.
        requests.Take();
        if (RunMenuSlot(MenuRecordType(2), 0, call) != 1) return nullptr;
        if (requests.Take() != std::vector<std::string>{"add 1/2 full 0"}) return nullptr;
        // The box belongs to its handle in requests.added, so the caller only borrows the pointer.
        // No group manager runs here to activate the added window, so that is done by hand before
        // any key is sent.
        auto* box = static_cast<tWndPopupBox*>(WindowOfHandle(requests.added.back()));
        box->HandleEvent(kEventActivate, 0, 0);
        return box;
    }

    tTestWindowFactory* factory = nullptr;
    tWindowRef owner;
};

TEST_F(SettingsMenuRows, RestoreDefaultsAsksYesOrNoAndHandsTheAnswerToSlot1) {
    tMenuCallback record;
    record.function = [](void*, tMenuCall& call) -> i32 {
        Answers().push_back(call.code);
        return 1;
    };
    ASSERT_TRUE(BindMenuRecordSlot(2, 1, record));

    tWndPopupBox* box = Ask();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->ImageId(), kPopupQuestionIcon);
    EXPECT_EQ(Utf8(box->title), "Restore defaults");
    EXPECT_EQ(Utf8(box->Text()), "Restore all settings to their defaults?");
    ASSERT_EQ(box->Buttons().count, 2u);
    EXPECT_EQ(Utf8(box->Buttons().labels[0]), "Yes");
    EXPECT_EQ(Utf8(box->Buttons().labels[1]), "No");
    EXPECT_EQ(box->FocusedButtonId(), 2u) << "the safe answer first";
    Click(*box, kWindowKeyEnter);
    // Left to "Yes" on a second box.
    box = Ask();
    ASSERT_NE(box, nullptr);
    Click(*box, kWindowKeyLeft);
    Click(*box, kWindowKeyEnter);
    box = Ask();
    ASSERT_NE(box, nullptr);
    Click(*box, kWindowKeyExit);
    // In order: Enter on the focused "No" gives 2, Left then Enter gives 1, and Exit gives 0
    // although "No" has the focus.
    EXPECT_EQ(Answers(), (std::vector<u32>{2, 1, 0}));
}

TEST_F(SettingsMenuRows, AUnitsRowFillsItsDropDownAndTakesTheChosenSelection) {
    UnitsSettings units{};
    // Fathoms is neither the first entry nor the one chosen later, so both the filling and the
    // choice must really take effect.
    units.choice[kUnitsDepth] = kDepthFathoms;
    ASSERT_EQ(SaveUnitsSettings(units), 0u);
    tGraphicStream* stream = owner->Stream();
    ASSERT_NE(stream, nullptr);
    tDropDownBox* box = new tDropDownBox({10, 10}, {120, 20}, *stream);
    ASSERT_NE(box, nullptr);
    tMenuCall fill;
    fill.owner = owner.Get();
    fill.dropDown = box;
    EXPECT_EQ(RunMenuSlot(MenuRecordType(kUnitsDepthItem), 4, fill), 1);
    tString text;
    EXPECT_EQ(Utf8(box->GetText(text)), "Fathoms");
    EXPECT_EQ(box->list.itemCount, 3);

    tMenuCall choose;
    choose.owner = owner.Get();
    // Entries count from 0 (Feet, Fathoms, Meters), so 2 is metres. Choosing a single unit also
    // sets the custom flag.
    choose.selection = 2;
    EXPECT_EQ(RunMenuSlot(MenuRecordType(kUnitsDepthItem), 0, choose), 1);
    LoadUnitsSettings(units);
    EXPECT_EQ(units.choice[kUnitsDepth], kDepthMetres);
    EXPECT_EQ(units.custom, 1);
    // A row without a selection chooses nothing.
    choose.selection = -1;
    EXPECT_EQ(RunMenuSlot(MenuRecordType(kUnitsDepthItem), 0, choose), 0);
    DeleteObject<tControl>(box);
}

TEST_F(SettingsMenuRows, ASubMenuRecordOpensItsRowsAsAMenuOfTheOwner) {
    BuildMenuState();
    // Record 40 is a row of record 38, so running both goes two levels down. Menu ids are 5000
    // plus the record number: 5040 for the open menu, 5045 to 5051 for its rows.
    for (u32 item : {38u, 40u}) {
        tMenuCall call;
        call.owner = owner.Get();
        EXPECT_EQ(RunMenuSlot(MenuRecordType(item), 0, call), 1);
    }
    tMenuEntry entries[16];
    const u32 n = MenuState().SnapshotEntries(entries, 16);
    std::vector<u32> types;
    for (u32 i = 0; i < n; ++i) types.push_back(entries[i].identity.type);
    EXPECT_EQ(types, (std::vector<u32>{5045, 5046, 5047, 5048, 5049, 5050, 5051}));
    EXPECT_EQ(MenuState().GetCurrentMenuId(), 5040u);
    EXPECT_EQ(MenuState().GetDepth(), 2);
    EXPECT_EQ(MenuState().MenuOwner().Get(), owner.Get());
    // Without an owner nothing opens.
    tMenuCall none;
    EXPECT_EQ(RunMenuSlot(MenuRecordType(36), 0, none), 0);
    EXPECT_EQ(MenuState().GetDepth(), 2);
    // The menu state outlives the test, so its entries and depth are emptied for the next one.
    MenuState().ClearMenuItemEntries();
    MenuState().ResetDepth();
}

} // namespace

} // namespace settings_restore_question_test
