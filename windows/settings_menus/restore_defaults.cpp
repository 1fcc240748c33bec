#include "windows/settings_menus/restore_defaults.h"

#include "kernel/trace.h"
#include "lib/text_table.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/group_manager/interface_group_manager.h"
#include "windows/menu_server/interface_menu_server.h"
#include "windows/menus/menu_item_records.h"
#include "windows/popup_box/popup_box.h"
#include "windows/settings_menus/settings_menu_hooks.h"
#include "windows/window_factory/default_pages.h"
#include "windows/window_factory/window_factory_settings.h"

namespace {

constexpr u32 kRestoreDefaultsItem = 2;

// The owner of the question box: never shown, opened over the menu's owner only to hear
// the answer, and gone with the box that holds it.
class tRestoreQuestionOwner : public tWindow {
public:
    explicit tRestoreQuestionOwner(tWindow& parent) : tWindow(parent, parent.Identity(), 0, 0, 0, 0) {}

    void OnPopupResult(u32 button) override {
        tMenuCall call;
        call.owner = Parent();
        call.code = button;
        RunMenuSlot(MenuRecordType(kRestoreDefaultsItem), 1, call);
    }
};

void DeleteSettingsRecords() {
    tInterfaceDataStorage storage;
    u16 count = 0;
    storage.GetRecordCount(&count);
    // The ids first: deleting moves the records behind.
    u32 ids[256];
    u32 n = 0;
    for (u32 i = 0; i < count && n < 256; ++i) {
        u32 id = 0;
        if (storage.GetRecordIdAt(i, &id) == 0 && !IsKeptByRestore(id)) ids[n++] = id;
    }
    for (u32 i = 0; i < n; ++i) storage.DeleteRecord(&ids[i]);
    // The factory keeps a copy of its record: it follows the record back to its defaults.
    tWindowFactorySettings factory;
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
    tRestoreQuestionOwner* asker = new tRestoreQuestionOwner(owner);
    if (!asker) return false;
    tPopupBoxTexts texts;
    texts.labels[0] = TextString(owner.language, kTextPopupYes);
    texts.labels[1] = TextString(owner.language, kTextPopupNo);
    const tString title(MenuRowText(kTextMenuRestoreDefaults, owner.language));
    // The box holds the asker from here; when it could not be made nobody does.
    tWindowRef hold(asker);
    const bool opened = tWndPopupBox::Open(*asker, title, TextString(owner.language, kTextRestoreDefaultsQuestion),
                                           kPopupQuestionIcon, texts, 2);
    return opened;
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
    groupManager.OptionsChanged();
    Step("options");
    RestoreDefaultPages(true);
    Step("pages");
    groupManager.OpenFirstGroup();
    Step("group");
}
