// What the settings menus reach in packages above the window layer, as hooks those
// packages install (the EventGenerator's records and its reload, the sound options'
// reload, the sonar's channel defaults). Until a hook is installed its row reads off or zero, a change is dropped and
// its step of "Restore defaults" does nothing.
//
// Hooks are set while no task runs (initializers, test set-up) and read on the
// GroupManager task.
#pragma once

#include "kernel/types.h"

// The shallow-water alarm: the first on/off bit and the first limit of the depth alarm
// record, in feet.
struct tShallowAlarm {
    u8 enabled = 0;
    f32 depthFeet = 0;
};

struct tSettingsMenuHooks {
    // True when read; a write keeps the record's other bits and limits.
    bool (*readShallowAlarm)(tShallowAlarm& out) = nullptr;
    void (*writeShallowAlarm)(const tShallowAlarm& alarm) = nullptr;
    // "Restore defaults": the EventGenerator reads its records again (writing back the
    // defaults of the deleted ones), and so does the Audio package its sound options
    // (which it hands the GroupManager and the EventGenerator); the sonar's channels go
    // back to their defaults.
    void (*reloadEventGeneratorSettings)() = nullptr;
    void (*reloadSoundOptions)() = nullptr;
    void (*resetSonarChannelDefaults)() = nullptr;
};

void SetSettingsMenuHooks(const tSettingsMenuHooks& hooks);
const tSettingsMenuHooks& SettingsMenuHooks();
