// The custom range dialog's window menu (MENU in the dialog): "OK" applies the limits
// shown, "Cancel" closes the dialog; either closes the menu first. The rows hand the
// answer to the dialog's OnDialogResult (1 apply, 0 close).
#pragma once

#include "kernel/types.h"

// Menu row types (group 4) of the two rows.
inline constexpr u32 kLimitsAcceptRow = 1023;
inline constexpr u32 kLimitsCancelRow = 1024;

// Registers the rows; in the menus' initializer group.
void InstallLimitsMenuRows();
// Puts the rows into the window menu's entry list (emptied first).
void AddLimitsMenuEntries();
