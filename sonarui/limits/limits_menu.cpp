/*
 * Builds the custom range dialog's two-row menu and carries its answer back. Rows are registered
 * by group and type, and the entry list refers to them by that same pair, so registration has to
 * come before the entries are of use. Both rows end in one helper, which differs between them only
 * in the result it passes on.
 */
#include "sonarui/limits/limits_menu.h"

#include "lib/text/text_table.h"
#include "windows/menu_server/interface_menu_server.h"
#include "windows/menus/menu_item_records.h"
#include "windows/menus/window_menu.h"
#include "windows/window/window.h"

namespace {

constexpr u16 kAcceptKey = 10;
constexpr u16 kCancelKey = 20;

i32 Answer(tMenuCall& call, u32 result) {
    // Held across the answer: closing the menu releases the menu's reference.
    tWindowRef owner(call.owner);
    // The answer can close the dialog or open its error box, so the menus are gone before it runs.
    CloseEveryMenu();
    if (owner) owner->OnDialogResult(result, call.code);
    return 1;
}

i32 ChooseAccept(void*, tMenuCall& call) { return Answer(call, 1); }
i32 ChooseCancel(void*, tMenuCall& call) { return Answer(call, 0); }

tMenuRowDef Row(u32 type, u16 title, u16 help, tMenuCallbackFunction choose) {
    tMenuRowDef row;
    row.type = type;
    row.title = title;
    row.help = help;
    row.kind = kMenuKindAction;
    row.callbacks[0] = {choose, nullptr};
    return row;
}

} // namespace

void InstallLimitsMenuRows() {
    AddMenuRow(Row(kLimitsAcceptRow, kTextPopupOk, kTextLimitsHelpOk, &ChooseAccept));
    AddMenuRow(Row(kLimitsCancelRow, kTextDialogCancel, kTextLimitsHelpCancel, &ChooseCancel));
}

void AddLimitsMenuEntries() {
    tInterfaceMenuServer menus;
    menus.ClearMenuEntries();
    menus.AddMenuEntry({kMenuRowGroup, kLimitsAcceptRow}, kAcceptKey);
    menus.AddMenuEntry({kMenuRowGroup, kLimitsCancelRow}, kCancelKey);
}
