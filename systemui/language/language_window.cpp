/*
 * Shows the languages as list rows and turns the selected row back into a language on closing.
 * OnOpen notes the stored language in opening_, and Close compares the selection with it, so the
 * cancel path works by moving the selection back before it closes. Rows and languages are
 * translated through kLanguageListOrder in both directions, so the rows can be reordered there
 * alone.
 */
#include "systemui/language/language_window.h"

#include "controls/list_box/list_box.h"
#include "lib/text/text_table.h"
#include "systemui/language/language_menu.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/window/window_hooks.h"

namespace {

// The low half comes first: width 273 and height 281 pack to 0x01190111.
constexpr u32 Pack(u32 low, u32 high) { return (low & 0xFFFF) | high << 16; }

// Centred when the opener gives no place.
u8 CentredWhenUnplaced(const tWindowMaking& m) { return m.position == 0 ? 1 : 0; }

} // namespace

u32 LanguageListRowOf(u32 language) {
    for (u32 row = 0; row < kLanguageCount; ++row)
        if (kLanguageListOrder[row] == language) return row;
    return 0;
}

tWndLanguage::tWndLanguage(const tWindowMaking& making)
    : tWindow(making.identity, making.position, Pack(kWidth, kHeight), CentredWhenUnplaced(making), 0,
              making.ownerLock, making.surface, making.factory, 0) {}

void tWndLanguage::CreateControls() {
    tGraphicStream* stream = Stream();
    if (!stream) return;
    const tPoint16 at{i16(x + kSpacing), i16(y + kSpacing + kTitleRow)};
    // For the 273 by 281 window this leaves a list of 253 by 231.
    const tSize16 size{u16(kWidth - 2 * kSpacing), u16(kHeight - 2 * kSpacing - kTitleRow)};
    tListBox* list = new tListBox(at, size, *stream, 0, 0);
    if (list && AddControl(list) == kList) {
        SetRectEntry(kList, kList, kList, kList, kList);
        // Rows are added empty because ShowTexts, called below, sets the text of rows by index.
        for (u32 row = 0; row < kLanguageCount; ++row) list->AddItem(tString(), 1, 0);
    }
    ShowTexts();
}

void tWndLanguage::ShowTexts() {
    title = TextString(language, kTextLanguageTitle);
    auto* list = static_cast<tListBox*>(Control(kList));
    if (!list) return;
    list->SetToolTipText(TextString(language, kTextLanguageListHelp));
    for (u32 row = 0; row < kLanguageCount; ++row)
        list->SetItem(i32(row), tString(LanguageNameOf(language, kLanguageListOrder[row])), tString());
}

void tWndLanguage::OnLanguageChanged() { ShowTexts(); }

void tWndLanguage::OnOpen() {
    u32 stored = kNoLanguage;
    tInterfaceGroupManager().GetLanguage(stored);
    opening_ = stored;
    auto* list = static_cast<tListBox*>(Control(kList));
    if (!list) return;
    list->SetSelection(i32(LanguageListRowOf(opening_)), 1);
    SetFocusedControl(kList);
    list->SetEditMode(1);
}

u32 tWndLanguage::SelectedLanguage() const {
    const auto* list = static_cast<const tListBox*>(Control(kList));
    const i32 row = list ? list->GetSelection() : 0;
    return row >= 0 && u32(row) < kLanguageCount ? kLanguageListOrder[row] : kLanguageListOrder[0];
}

void tWndLanguage::OpenContextMenu() { AddLanguageMenuEntries(); }

void tWndLanguage::OnDialogResult(u32, u32) {
    if (Closing()) return;
    if (auto* list = static_cast<tListBox*>(Control(kList))) list->SetSelection(i32(LanguageListRowOf(opening_)), 1);
    Close();
}

void tWndLanguage::OnExitKey(u8 pressed) {
    if (!pressed) Close();
}

void tWndLanguage::OnMenuKey(u8 pressed) {
    if (!pressed) return;
    // The entries go in before the hook opens the menu, so it finds this window's row in the list.
    OpenContextMenu();
    if (auto open = WindowHooks().openWindowMenu) open(*this);
}

void tWndLanguage::Close() {
    // A window already closing neither stores the language nor opens the wizard a second time.
    if (Closing()) return;
    tInterfaceGroupManager groupManager;
    const u32 chosen = SelectedLanguage();
    // When no language was ever chosen, opening_ is 29 and row 0 is selected, so closing without a
    // move still stores language 0.
    if (chosen != opening_) {
        groupManager.SetLanguage(chosen);
        // Kept in the flash image, so the unit starts in it.
        u32 record = kLanguageRecord;
        tInterfaceDataStorage().SaveItem(&record, 0);
    }
    tWindow::Close();
    // Starts as complete, so a call that leaves it untouched opens no wizard.
    u8 complete = 1;
    groupManager.GetInitialSetupComplete(complete);
    if (complete == 0) groupManager.OpenWindow({kStartupWizard.group, kStartupWizard.type});
}

tWindow* MakeLanguageWindow(const tWindowMaking& making) { return new tWndLanguage(making); }
