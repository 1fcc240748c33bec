// The settings menus' "Show" row under "Overlay data" (item record 37): a toggle over
// record 153. Choosing it switches overlay display, stores the record for the flash image
// and tells the windows that options changed.
#pragma once

#include "kernel/types.h"

inline constexpr u32 kOverlayShowItem = 37;

// Binds the row's slots; runs in an initializer entry after the settings menus'.
void InstallOverlayShowRow();
