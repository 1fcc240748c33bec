// "About" in the settings menus (menu record 1): a box over the menu's owner with the
// software's identity, as the software information window lists it, and one "OK" button.
#pragma once

#include "kernel/types.h"
#include "lib/text/string.h"

// The box's text: the software information lines, one a line.
tString AboutText(u32 language);

// Binds the record's "chosen" slot (an initializer entry after the menu records' reset).
void InstallAboutEntry();
