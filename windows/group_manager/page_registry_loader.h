// The GroupManager's layout loader: fills the page registry from the stored group and page
// layout. Runs in the GroupManager task whenever it loads the layout.
#pragma once

#include "kernel/types.h"

// The burn-in page: page 8 of group 3. It is hidden and disabled unless the Tests package
// reports burn-in mode (GroupManagerHooks().burnInMode).
inline constexpr u32 kBurnInGroup = 3;
inline constexpr u32 kBurnInPage = 8;
// A stored group or page at this position is left out.
inline constexpr u16 kUnlistedPosition = 0xFFFF;

// Empties the registry, then adds every stored group and its pages.
void LoadPageRegistry();
// The Tests package reports burn-in mode: the burn-in group and page are then shown,
// chosen and opened first.
bool BurnInModeOn();
