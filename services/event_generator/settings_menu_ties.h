// The settings menus' ties to the EventGenerator: the shallow-water alarm is the first
// on/off bit and the first limit of record 9, and "Restore defaults" has the
// EventGenerator read its records again.
#pragma once

// Installs the settings menus' hooks (windows/settings_menus/settings_menu_hooks.h) that
// reach the EventGenerator; the sonar's hook is left as it was.
void InstallEventGeneratorSettingsMenuHooks();
// Every record of the EventGenerator read again (the missing ones written back as their
// defaults), and records 9, 10 and 11 handed on as their setters do.
void ReloadEventGeneratorSettings();
