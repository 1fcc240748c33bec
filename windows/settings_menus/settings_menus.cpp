/*
 * Supplies the callbacks that run when a settings row is chosen, shown or filled, and binds them
 * to the rows' slots. InstallSettingsMenus makes the bindings; after that the menus call in with a
 * tMenuCall that carries the row, the selection and whatever there is to fill. In the slots bound
 * here, 0 acts on a choice, 1 takes a question's answer, 3 gives a toggle's state and 4 supplies
 * text or a drop-down's entries. Outside slot 3, a result of 0 means that nothing was done.
 */
#include "windows/settings_menus/settings_menus.h"

#include "controls/drop_down/drop_down_box.h"
#include "lib/settings/settings_record.h"
#include "lib/text/text_table.h"
#include "lib/settings/units.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/digit_entry/digit_entry_window.h"
#include "windows/group_manager/interface_group_manager.h"
#include "windows/menus/menu_item_records.h"
#include "windows/menu_server/menu_state.h"
#include "windows/menus/window_menu.h"
#include "windows/settings_menus/restore_defaults.h"
#include "windows/settings_menus/settings_menu_hooks.h"
#include "windows/settings_menus/sub_menus.h"
#include "windows/settings_menus/units_rows.h"
#include "windows/window_factory/window_factory_settings.h"

namespace {

constexpr u32 kRestoreDefaultsItem = 2;

tMenuCallback Callback(tMenuCallbackFunction function) { return {function, nullptr}; }

// ---- Sub-menus -----------------------------------------------------------------------------
i32 ChooseSubMenu(void*, tMenuCall& call) { return OpenSubMenu(call.owner, call.item) ? 1 : 0; }

// ---- Units rows --------------------------------------------------------------------------
// The open windows show the new units at once: their settings reload reads record 4.
i32 ChooseUnits(void*, tMenuCall& call) {
    // A negative selection is turned away before the cast, which would make -1 into 4294967295.
    // Choosing entry 2 in the Depth row stores 2, metres; an entry the row doesn't have changes
    // nothing and announces nothing.
    if (call.selection < 0 || !ChooseUnitsRowEntry(call.item, u32(call.selection))) return 0;
    tInterfaceGroupManager().OptionsChanged();
    return 1;
}

i32 FillUnits(void*, tMenuCall& call) {
    if (!call.dropDown) return 0;
    UnitsSettings units;
    LoadUnitsSettings(units);
    const u32 language = call.owner ? call.owner->language : 0;
    // Emptied first, or filling the same list twice would double its entries.
    call.dropDown->Clear();
    const u32 count = UnitsRowEntryCount(call.item, units);
    for (u32 i = 0; i < count; ++i) call.dropDown->AddItem(UnitsRowEntryText(call.item, i, language));
    // Count and selection come from the same loaded units, so Custom is in the list whenever it is
    // selected: with the flag set, Mode has 4 entries and selects entry 3.
    call.dropDown->SetSelection(i32(UnitsRowSelection(call.item, units)));
    return 1;
}

// ---- Browse files --------------------------------------------------------------------------
i32 ChooseBrowseFiles(void*, tMenuCall&) {
    OpenWindowFromMenuRow({kBrowseFilesWindowGroup, kBrowseFilesWindowType});
    return 1;
}

// ---- Language ------------------------------------------------------------------------------
i32 ChooseLanguage(void*, tMenuCall&) {
    OpenWindowFromMenuRow({kLanguageWindowGroup, kLanguageWindowType});
    return 1;
}

// ---- Record 26: advanced mode (b0) and ice mode (b2) ------------------------------------
// The callbacks' object names the byte, so that a row of any type can share them.
using tFactoryByte = u8 tWindowFactorySettings::*;
// A pointer to member can't be turned into void*, so the callbacks carry the address of these
// variables instead. They have to live as long as the bindings do.
constinit tFactoryByte gAdvancedUserByte = &tWindowFactorySettings::advancedUser;
constinit tFactoryByte gIceFishingByte = &tWindowFactorySettings::iceFishing;

i32 FactoryToggleState(void* byte, tMenuCall&) {
    const tWindowFactorySettings s = WindowFactorySettings();
    return s.*(*static_cast<tFactoryByte*>(byte)) ? 1 : 0;
}

i32 ChooseFactoryToggle(void* byte, tMenuCall&) {
    // Flips one byte in a copy, leaving the other settings as they were. Any non-zero value counts
    // as on: 0 becomes 1, and 1 or 4 becomes 0.
    tWindowFactorySettings s = WindowFactorySettings();
    u8& value = s.*(*static_cast<tFactoryByte*>(byte));
    value = value ? 0 : 1;
    // The record is written before SaveItem is asked to store it, and the announcement comes last
    // so that windows reload the new value.
    SaveWindowFactorySettings(s);
    u32 record = kWindowFactorySettingsRecord;
    tInterfaceDataStorage().SaveItem(&record, 0);
    tInterfaceGroupManager().OptionsChanged();
    return 1;
}

i32 IceModeText(void*, tMenuCall& call) {
    if (!call.valueText) return 0;
    const u32 language = call.owner ? call.owner->language : 0;
    *call.valueText = TextString(language, WindowFactorySettings().iceFishing ? kTextMenuValueOn : kTextMenuValueOff);
    return 1;
}

// ---- Shallow-water alarm -----------------------------------------------------------------
bool ReadShallow(tShallowAlarm& alarm) {
    // A hook that isn't installed and a read that fails look the same to callers: the row reads
    // off or the action stops.
    auto read = SettingsMenuHooks().readShallowAlarm;
    return read && read(alarm);
}

void WriteShallow(const tShallowAlarm& alarm) {
    if (auto write = SettingsMenuHooks().writeShallowAlarm) write(alarm);
}

i32 ShallowEnabledState(void*, tMenuCall&) {
    tShallowAlarm alarm;
    return ReadShallow(alarm) && alarm.enabled ? 1 : 0;
}

i32 ChooseShallowEnabled(void*, tMenuCall&) {
    tShallowAlarm alarm;
    if (!ReadShallow(alarm)) return 0;
    alarm.enabled = alarm.enabled ? 0 : 1;
    WriteShallow(alarm);
    return 1;
}

// Called through the digit entry's request rather than by the row, so it reads the alarm again and
// writes it back with the current on/off state.
void AcceptShallowDepth(f32 feet, u32) {
    tShallowAlarm alarm;
    if (!ReadShallow(alarm)) return;
    alarm.depthFeet = feet;
    WriteShallow(alarm);
}

i32 ChooseShallowDepth(void*, tMenuCall& call) {
    tShallowAlarm alarm;
    if (!call.owner || !ReadShallow(alarm)) return 0;
    tDigitEntryRequest request;
    request.title = tString(MenuRowText(kTextMenuShallowDepth, call.owner->language));
    request.feet = alarm.depthFeet;
    request.accept = &AcceptShallowDepth;
    if (!OpenDigitEntry(*call.owner, request)) return 0;
    // The entry gives the focus back to the Shallow menu it was opened from.
    MenuState().KeepChosenLevel();
    return 1;
}

i32 ShallowDepthText(void*, tMenuCall& call) {
    tShallowAlarm alarm;
    if (!call.valueText || !ReadShallow(alarm)) return 0;
    UnitsSettings units;
    LoadUnitsSettings(units);
    const u32 language = call.owner ? call.owner->language : 0;
    *call.valueText = DigitEntryValueText(alarm.depthFeet, units, language);
    return 1;
}

// ---- Restore defaults --------------------------------------------------------------------
i32 ChooseRestoreDefaults(void*, tMenuCall& call) { return call.owner && AskRestoreDefaults(*call.owner) ? 1 : 0; }

// The question box's hidden owner runs this with the button in call.code. Only 1 restores; another
// button still counts as handled and gives 1.
i32 AnswerRestore(void*, tMenuCall& call) {
    AnswerRestoreDefaults(call.code);
    return 1;
}

} // namespace

// Slots other than 0, 3 and 4 give an empty callback, so a caller can bind every slot in one loop.
tMenuCallback IceModeCallback(u32 slot) {
    switch (slot) {
    case 0: return {&ChooseFactoryToggle, &gIceFishingByte};
    case 3: return {&FactoryToggleState, &gIceFishingByte};
    case 4: return Callback(&IceModeText);
    default: return {};
    }
}

void InstallSettingsMenus() {
    for (u32 item = 0; item < kMenuRecordCount; ++item)
        if (SubMenuRows(item, nullptr)) BindMenuRecordSlot(item, 0, Callback(&ChooseSubMenu));
    // Relies on the Units items having consecutive numbers, 45 to 51; both callbacks tell the row
    // from call.item.
    for (u32 item = kUnitsModeItem; item <= kUnitsTemperatureItem; ++item) {
        BindMenuRecordSlot(item, 0, Callback(&ChooseUnits));
        BindMenuRecordSlot(item, 4, Callback(&FillUnits));
    }
    BindMenuRecordSlot(kBrowseFilesItem, 0, Callback(&ChooseBrowseFiles));
    BindMenuRecordSlot(kLanguageItem, 0, Callback(&ChooseLanguage));
    BindMenuRecordSlot(kAdvancedModeItem, 0, {&ChooseFactoryToggle, &gAdvancedUserByte});
    BindMenuRecordSlot(kAdvancedModeItem, 3, {&FactoryToggleState, &gAdvancedUserByte});
    for (u32 slot = 0; slot < kMenuSlotCount; ++slot) BindMenuRecordSlot(kIceModeItem, slot, IceModeCallback(slot));
    BindMenuRecordSlot(kShallowEnabledItem, 0, Callback(&ChooseShallowEnabled));
    BindMenuRecordSlot(kShallowEnabledItem, 3, Callback(&ShallowEnabledState));
    BindMenuRecordSlot(kShallowDepthItem, 0, Callback(&ChooseShallowDepth));
    BindMenuRecordSlot(kShallowDepthItem, 4, Callback(&ShallowDepthText));
    BindMenuRecordSlot(kRestoreDefaultsItem, 0, Callback(&ChooseRestoreDefaults));
    BindMenuRecordSlot(kRestoreDefaultsItem, 1, Callback(&AnswerRestore));
}
