/*
 * Supplies the window menu's single row: its definition is registered under a group and type, and
 * the entry list names it by that pair. Choosing it closes the menus, then answers the owner
 * window.
 */
#include "systemui/language/language_menu.h"

#include "lib/text/text_table.h"
#include "windows/menu_server/interface_menu_server.h"
#include "windows/menus/menu_item_records.h"
#include "windows/menus/window_menu.h"
#include "windows/window/window.h"

namespace {

constexpr u16 kCancelKey = 10;

i32 ChooseCancel(void*, tMenuCall& call) {
    // Held across the answer: closing the menu releases the menu's reference.
    tWindowRef owner(call.owner);
    CloseEveryMenu();
    // Without an owner the menus still close, and the choice counts as handled.
    if (owner) owner->OnDialogResult(0, call.code);
    return 1;
}

} // namespace

void InstallLanguageMenuRow() {
    tMenuRowDef row;
    row.type = kLanguageCancelRow;
    row.title = kTextLanguageCancelAndExit;
    row.help = kTextLanguageCancelAndExitHelp;
    row.kind = kMenuKindAction;
    row.callbacks[0] = {&ChooseCancel, nullptr};
    AddMenuRow(row);
}

void AddLanguageMenuEntries() {
    tInterfaceMenuServer menus;
    menus.ClearMenuEntries();
    menus.AddMenuEntry({kMenuRowGroup, kLanguageCancelRow}, kCancelKey);
}
