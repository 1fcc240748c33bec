/*
 * Binds two handlers to a menu row, one that reports whether overlays are on and one that flips
 * it.
 */
#include "services/overlay/overlay_show_row.h"

#include "services/overlay/overlay_state.h"
#include "services/overlay/overlay_store.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/group_manager/interface_group_manager.h"
#include "windows/menus/menu_item_records.h"

namespace {

i32 ShowState(void*, tMenuCall&) { return IsOverlayEnabled() ? 1 : 0; }

i32 ChooseShow(void*, tMenuCall&) {
    const bool on = !IsOverlayEnabled();
    SetOverlayEnabled(on);
    // The in-memory switch is set as well, as OverlaySwitch does not read storage.
    SetOverlaySwitch(on);
    u32 record = kOverlayEnableRecord;
    // Comes after SetOverlayEnabled, so the new value is in the record when it is saved.
    tInterfaceDataStorage().SaveItem(&record, 0);
    tInterfaceGroupManager().OptionsChanged();
    return 1;
}

} // namespace

void InstallOverlayShowRow() {
    BindMenuRecordSlot(kOverlayShowItem, 0, {&ChooseShow, nullptr});
    BindMenuRecordSlot(kOverlayShowItem, 3, {&ShowState, nullptr});
}
