/*
 * Holds one shared hook table, all null until a caller replaces it whole.
 */
#include "windows/settings_menus/settings_menu_hooks.h"

namespace {
constinit tSettingsMenuHooks gHooks{};
}

void SetSettingsMenuHooks(const tSettingsMenuHooks& hooks) { gHooks = hooks; }
const tSettingsMenuHooks& SettingsMenuHooks() { return gHooks; }
