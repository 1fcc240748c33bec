/*
 * Connects the sound options and key sounds to the window layer through hooks and menu slots. Each
 * installer reads the current hook set, changes its own entries and writes the set back, so hooks
 * installed by others stay. The menu callbacks keep no state: they read record 3 afresh on each
 * call.
 */
#include "services/audio/audio_ties.h"

#include "services/audio/audio_package.h"
#include "services/audio/sound_options.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/group_manager/group_manager_hooks.h"
#include "windows/menus/menu_item_records.h"
#include "windows/settings_menus/settings_menu_hooks.h"

namespace {

constexpr u32 kMuteAudioRecord = 15;

void KeyBeep(const tSoundOptionWords& words) {
    if (KeySoundsOn(words)) tPackageAudio::PlayKeyBeep();
}

void KeyFlutter(const tSoundOptionWords& words) {
    if (KeySoundsOn(words)) tPackageAudio::PlayKeyFlutter();
}

i32 ToggleMute(void*, tMenuCall&) {
    tSoundOptions options;
    tPackageAudio::GetSoundOptions(&options);
    // Any nonzero byte counts as on and becomes 0; 0 becomes 1.
    options.soundOn = options.soundOn ? 0 : 1;
    tPackageAudio::SetSoundOptions(options);
    u32 record = kSoundOptionsRecord;
    // SetSoundOptions has to write the record first, so that the save takes the new value.
    tInterfaceDataStorage().SaveItem(&record, 0);
    return 1;
}

i32 MuteState(void*, tMenuCall&) {
    tSoundOptions options;
    tPackageAudio::GetSoundOptions(&options);
    return options.soundOn ? 0 : 1;
}

// After "Restore defaults" deleted record 3: its defaults written back and handed on.
void ReloadSoundOptions() {
    tSoundOptions options;
    tPackageAudio::GetSoundOptions(&options);
    // GetSoundOptions tells nobody what it read, so this call is what makes the defaults take
    // effect.
    tPackageAudio::SetSoundOptions(options);
}

} // namespace

void InstallAudioKeySounds() {
    tGroupManagerHooks hooks = GroupManagerHooks();
    hooks.keyBeep = &KeyBeep;
    hooks.keyFlutter = &KeyFlutter;
    SetGroupManagerHooks(hooks);
}

void InstallMuteAudioRow() {
    BindMenuRecordSlot(kMuteAudioRecord, 0, tMenuCallback{&ToggleMute, nullptr});
    BindMenuRecordSlot(kMuteAudioRecord, 3, tMenuCallback{&MuteState, nullptr});
    tSettingsMenuHooks hooks = SettingsMenuHooks();
    hooks.reloadSoundOptions = &ReloadSoundOptions;
    SetSettingsMenuHooks(hooks);
}
