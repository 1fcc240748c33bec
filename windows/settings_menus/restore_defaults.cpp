/*
 * Asks before a restore and carries it out. Asking only opens a box; the answer arrives separately
 * as a button number, and button 1 starts the sequence. The settings records go first, because the
 * reloads and the options announcement that follow have to work from the cleared store.
 */
#include "windows/settings_menus/restore_defaults.h"

#include "kernel/trace.h"
#include "lib/text/text_table.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/group_manager/interface_group_manager.h"
#include "windows/menu_server/interface_menu_server.h"
#include "windows/menus/menu_item_records.h"
#include "windows/settings_menus/menu_question.h"
#include "windows/settings_menus/settings_menu_hooks.h"
#include "windows/window_factory/default_pages.h"
#include "windows/window_factory/window_factory_settings.h"

namespace {

constexpr u32 kRestoreDefaultsItem = 2;

void DeleteSettingsRecords() {
    tInterfaceDataStorage storage;
    u16 count = 0;
    storage.GetRecordCount(&count);
    // The ids first: deleting moves the records behind.
    u32 ids[256];
    u32 n = 0;
    // Stops at 256 ids, the size of the array; kept records and ids that fail to read are passed
    // over and take no place.
    for (u32 i = 0; i < count && n < 256; ++i) {
        u32 id = 0;
        if (storage.GetRecordIdAt(i, &id) == 0 && !IsKeptByRestore(id)) ids[n++] = id;
    }
    for (u32 i = 0; i < n; ++i) storage.DeleteRecord(&ids[i]);
    // The factory keeps a copy of its record: it follows the record back to its defaults.
    tWindowFactorySettings factory;
    // The factory's copy is what the menu toggles start from when they save, so an old one left
    // here would put the old settings back into the record.
    LoadWindowFactorySettings(factory);
    SetWindowFactorySettings(factory);
}

void Step(const char* name) { DbgPrintf("Restore defaults: %s", name); }

} // namespace

bool IsKeptByRestore(u32 record) {
    for (u32 kept : kRestoreKeptRecords)
        if (kept == record) return true;
    return false;
}

bool AskRestoreDefaults(tWindow& owner) {
    return AskMenuQuestion(owner, kRestoreDefaultsItem, kTextRestoreDefaultsQuestion);
}

void AnswerRestoreDefaults(u32 button) {
    if (button == 1) RestoreDefaults();
}

void RestoreDefaults() {
    DeleteSettingsRecords();
    Step("records");
    tInterfaceMenuServer().CloseAllMenus();
    Step("menus");
    const tSettingsMenuHooks& hooks = SettingsMenuHooks();
    if (hooks.reloadEventGeneratorSettings) hooks.reloadEventGeneratorSettings();
    if (hooks.reloadSoundOptions) hooks.reloadSoundOptions();
    Step("events");
    if (hooks.resetSonarChannelDefaults) hooks.resetSonarChannelDefaults();
    Step("sonar");
    tInterfaceGroupManager groupManager;
    groupManager.SetLanguage(kNoLanguage);
    Step("language");
    // Comes after the records and the language have changed, so that windows reloading on it pick
    // up the new values.
    groupManager.OptionsChanged();
    Step("options");
    RestoreDefaultPages(true);
    Step("pages");
    groupManager.OpenFirstGroup();
    Step("group");
}
