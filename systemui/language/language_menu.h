// The language window's window menu: one row, "Cancel and exit", which closes the menu and
// hands the window OnDialogResult(0).
#pragma once

#include "kernel/types.h"

// Menu row type (group 4) of the row.
inline constexpr u32 kLanguageCancelRow = 1100;

// Registers the row; in an initializer entry after the menu records' reset.
void InstallLanguageMenuRow();
// Puts the row into the window menu's entry list (emptied first).
void AddLanguageMenuEntries();
