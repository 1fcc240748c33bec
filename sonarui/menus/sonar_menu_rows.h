// The sonar windows' menu rows (group 4, types 1000..1022, which their context menus
// list) and the sonar's item records in the settings menus.
//
// Each row takes the title, help and kind of an item record and shares its actions
// (sonar_row_actions.h) with that record: 1000 "Range" (55), 1001 "Frequency" (62), 1002
// "Sonar options" (63), 1003 "Split zoom" (70), 1005 "Stop sonar" (56), 1006 "Split
// flasher" (71), 1007 "Adjust" (61), 1008 "Installation" (69), 1009 "Fish ID" (75),
// 1018 "Ice mode" (60), 1022 "Exit cursor mode" (76). A row acts without closing the
// menu; a record row closes its level after it acted. The records of Settings > Sonar,
// Settings > Sonar > Sonar options and Settings > Simulator > Simulate are bound here
// too ("Ice mode" and the sub-menus are the settings menus'). "Configure" (record 7) has
// no action yet: its row is off.
#pragma once

#include "kernel/types.h"
#include "windows/menus/menu_row_switch.h"
#include "windows/window/window_types.h"

enum tSonarMenuRow : u32 {
    kRangeRow = 1000,
    kFrequencyRow = kFrequencyMenuRow,
    kSonarOptionsRow = 1002,
    kSplitZoomRow = 1003,
    kStopSonarRow = 1005,
    kSplitFlasherRow = kSplitFlasherMenuRow,
    kAdjustRow = 1007,
    kInstallationRow = 1008,
    kFishIdRow = 1009,
    kIceModeRow = 1018,
    kExitCursorModeRow = 1022,
};

// Item records of the sonar.
enum tSonarMenuRecord : u32 {
    kSimulateRecord = 43,
    kAutoSensitivityRecord = 54,
    kRangeRecord = 55,
    kStopSonarRecord = 56,
    kPingSpeedRecord = 59,
    kIceModeRecord = 60,
    kAdjustRecord = 61,
    kFrequencyRecord = 62,
    kSonarOptionsRecord = 63,
    kNoiseRejectionRecord = 64,
    kSurfaceClarityRecord = 65,
    kManualModeRecord = 66,
    kFishingModeRecord = 67,
    kResetFishingModeRecord = 68,
    kInstallationRecord = 69,
    kSplitZoomRecord = 70,
    kSplitFlasherRecord = 71,
    kColorRecord = 72,
    kTemperatureGraphRecord = 73,
    kAmplitudeScopeRecord = 74,
    kFishIdRecord = 75,
    kExitCursorModeRecord = 76,
};

// The windows the rows open.
inline constexpr tWindowIdentity kCustomRangeWindow{1, 1000};
inline constexpr tWindowIdentity kAdjustSonarWindow{1, 1007};
inline constexpr tWindowIdentity kSonarInstallationWindow{1, 1008};

// Adds the rows and binds the records; in the menus' initializer group, after the
// settings menus.
void InstallSonarMenuRows();
