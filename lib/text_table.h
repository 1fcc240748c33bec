// The unit's texts, one table per language (0 = English .. 27, the language numbers of
// lib/text_language.h). English holds every text; another language holds the texts that
// have been translated, and a text it lacks is the English one.
//
// Adding a text: a new id before kTextIdCount, its English row in text_table.cpp (the
// build checks that English is complete), and any translations in the rows of other
// languages there.
#pragma once

#include "kernel/types.h"
#include "lib/string.h"

enum tTextId : u16 {
    // The number edit's help lines while it is in edit mode.
    kTextNumberEditHelpMove,
    kTextNumberEditHelpAdjust,
    // The symbol picker's tool tip.
    kTextSymbolPickerToolTip,
    // The names of the default pages (window factory).
    kTextPageFullSonarChart,
    kTextPageSplitZoomSonarChart,
    kTextPageSplitFrequencySonarChart,
    kTextPageFlasher,
    kTextPageBurnIn,
    // The menu item records' titles and help lines (windows/menus/menu_item_records.cpp).
    kTextMenuAbout,
    kTextMenuAboutHelp,
    kTextMenuRestoreDefaults,
    kTextMenuRestoreDefaultsHelp,
    kTextMenuSystem,
    kTextMenuSystemHelp,
    kTextMenuLanguage,
    kTextMenuLanguageHelp,
    kTextMenuConfigure,
    kTextMenuConfigureHelp,
    kTextMenuMuteAudio,
    kTextMenuMuteAudioHelp,
    kTextMenuOverlayData,
    kTextMenuOverlayDataHelp,
    kTextMenuShow,
    kTextMenuShowHelp,
    kTextMenuSettings,
    kTextMenuSettingsHelp,
    kTextMenuAlarms,
    kTextMenuAlarmsHelp,
    kTextMenuUnits,
    kTextMenuUnitsHelp,
    kTextMenuSimulator,
    kTextMenuSimulatorHelp,
    kTextMenuAdvancedMode,
    kTextMenuAdvancedModeHelp,
    kTextMenuSimulate,
    kTextMenuSimulateHelp,
    kTextMenuMode,
    kTextMenuModeHelp,
    kTextMenuDistance,
    kTextMenuDistanceHelp,
    kTextMenuDistanceSmall,
    kTextMenuDistanceSmallHelp,
    kTextMenuSpeed,
    kTextMenuSpeedHelp,
    kTextMenuDepthUnit,
    kTextMenuDepthUnitHelp,
    kTextMenuAltitude,
    kTextMenuAltitudeHelp,
    kTextMenuTemperature,
    kTextMenuTemperatureHelp,
    kTextMenuNmea0183,
    kTextMenuNmea0183Help,
    kTextMenuAutoSensitivity,
    kTextMenuAutoSensitivityHelp,
    kTextMenuRange,
    kTextMenuRangeHelp,
    kTextMenuStopSonar,
    kTextMenuStopSonarHelp,
    kTextMenuSonar,
    kTextMenuSonarHelp,
    kTextMenuPingSpeed,
    kTextMenuPingSpeedHelp,
    kTextMenuIceMode,
    kTextMenuIceModeHelp,
    kTextMenuAdjust,
    kTextMenuAdjustHelp,
    kTextMenuFrequency,
    kTextMenuFrequencyHelp,
    kTextMenuSonarOptions,
    kTextMenuSonarOptionsHelp,
    kTextMenuNoiseRejection,
    kTextMenuNoiseRejectionHelp,
    kTextMenuSurfaceClarity,
    kTextMenuSurfaceClarityHelp,
    kTextMenuManualMode,
    kTextMenuManualModeHelp,
    kTextMenuFishingMode,
    kTextMenuFishingModeHelp,
    kTextMenuResetFishingMode,
    kTextMenuResetFishingModeHelp,
    kTextMenuInstallation,
    kTextMenuInstallationHelp,
    kTextMenuSplitZoom,
    kTextMenuSplitZoomHelp,
    kTextMenuSplitFlasher,
    kTextMenuSplitFlasherHelp,
    kTextMenuColor,
    kTextMenuColorHelp,
    kTextMenuTemperatureGraph,
    kTextMenuTemperatureGraphHelp,
    kTextMenuAmplitudeScope,
    kTextMenuAmplitudeScopeHelp,
    kTextMenuFishID,
    kTextMenuFishIDHelp,
    kTextMenuExitCursorMode,
    kTextMenuExitCursorModeHelp,
    kTextMenuShallow,
    kTextMenuShallowHelp,
    kTextMenuShallowDepth,
    kTextMenuShallowDepthHelp,
    kTextMenuEnabled,
    kTextMenuEnabledHelp,
    kTextMenuFish,
    kTextMenuFishHelp,
    kTextMenuNewWaypoint,
    kTextMenuNewWaypointHelp,
    kTextIdCount
};

// The UTF-8 text of an id in a language: a missing text, or a language outside 0..27,
// gives the English one; an id outside the table gives "".
const char* TextOf(u32 language, u32 textId);
// The same as a text string.
tString TextString(u32 language, u32 textId);
// True when the language has a text of its own for the id (not the English fallback).
bool HasOwnText(u32 language, u32 textId);
