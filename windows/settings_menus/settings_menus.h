// The settings menus: the actions behind the item records, bound to their slots through
// the menus' registration call.
//
// Bound here: the sub-menus (sub_menus.h); the Units rows (units_rows.h); "Browse files"
// opens the browse files window (1, 7), "Language" the language window (1, 10);
// "Advanced mode" and "Ice mode" switch bytes b0 and b2 of the window factory's record 26
// (saved, then options changed; "Ice mode" shows "On" or "Off" beside its box); under
// "Shallow", "Enabled" switches the shallow alarm and "Depth" edits its depth in the digit
// entry window; "Restore defaults" asks, then restores (restore_defaults.h). Other records
// are bound by the packages they act on ("Show" and "Mute audio" by the services); until
// then their toggles read off.
#pragma once

#include "kernel/types.h"
#include "windows/menus/menu_callback.h"

// Binds every slot above. Runs in the menus' initializer group, after the records' reset.
void InstallSettingsMenus();

// "Ice mode"'s callback of a slot (0, 3 or 4; empty for the others), for the rows of other
// types that switch it too.
tMenuCallback IceModeCallback(u32 slot);

// Record indices bound here besides the sub-menus and the Units rows.
enum : u32 {
    kBrowseFilesItem = 4,
    kLanguageItem = 5,
    kAdvancedModeItem = 42,
    kIceModeItem = 60,
    kShallowDepthItem = 78,
    kShallowEnabledItem = 79,
};

// The browse files window.
inline constexpr u32 kBrowseFilesWindowGroup = 1;
inline constexpr u32 kBrowseFilesWindowType = 7;

// The language window.
inline constexpr u32 kLanguageWindowGroup = 1;
inline constexpr u32 kLanguageWindowType = 10;
