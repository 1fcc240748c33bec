// "Restore defaults": after the user confirms in a question box, every settings record
// but the keep-list is deleted and the unit comes back as from a fresh start, in this
// order (each step leaves a trace line "Restore defaults: <step>"):
//   1. "records"   the settings records other than the keep-list are deleted;
//   2. "menus"     every open menu closes;
//   3. "events"    the EventGenerator reads its settings again (a hook, see
//                  settings_menu_hooks.h);
//   4. "sonar"     the sonar channels go back to their defaults (a hook);
//   5. "language"  the language becomes 29 (none chosen, shown as English);
//   6. "options"   OptionsChanged is announced;
//   7. "pages"     the default pages are written again, the stored ones erased first;
//   8. "group"     the first group opens.
#pragma once

#include "kernel/types.h"

class tWindow;

// Records that survive: the factory tests' records 0, 97 and 154.
inline constexpr u32 kRestoreKeptRecords[] = {0, 97, 154};
bool IsKeptByRestore(u32 record);

// The question box, owned by a hidden window of the menus over `owner` whose answer
// runs slot 1 of the "Restore defaults" record. False when it could not be opened.
bool AskRestoreDefaults(tWindow& owner);
// Slot 1: button 1 (Yes) restores.
void AnswerRestoreDefaults(u32 button);
// The sequence above.
void RestoreDefaults();
