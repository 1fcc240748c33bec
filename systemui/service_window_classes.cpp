/*
 * Ties group and type pairs in the window factory to the functions that build the service windows,
 * so a request for such a pair yields the matching window. The language menu's row is installed in
 * the same pass. Two window classes keep state in statics that outlives any single window, and
 * that state is put back to its start at the end.
 */
#include "systemui/service_window_classes.h"

#include "systemui/browse_files/browse_files_window.h"
#include "factory/burn_in/burn_in_window.h"
#include "factory/character_map/character_map_window.h"
#include "factory/display_test/display_test_window.h"
#include "factory/emi_test/emi_test_window.h"
#include "systemui/language/language_menu.h"
#include "systemui/language/language_window.h"
#include "systemui/power/power_window.h"
#include "systemui/software_update/software_update_window.h"
#include "systemui/startup_wizard/startup_wizard.h"
#include "factory/system_info/system_info_window.h"
#include "factory/test_page/test_page.h"
#include "systemui/unknown_format/unknown_format_window.h"
#include "windows/window_factory/window_classes.h"

void InstallServiceWindowClasses() {
    // Only function pointers are handed over, so no window is built yet. A bare pair such as (0,
    // 1) must equal the identity that callers ask the factory for.
    OverrideWindowClassMaker(0, 1, &MakeTestPage);
    OverrideWindowClassMaker(0, 4, &MakeEmiTestWindow);
    OverrideWindowClassMaker(0, 5, &MakeBurnInWindow);
    OverrideWindowClassMaker(1, 5, &MakeSystemInfoWindow);
    OverrideWindowClassMaker(kSoftwareUpdateWindow.group, kSoftwareUpdateWindow.type, &MakeSoftwareUpdateWindow);
    OverrideWindowClassMaker(kBrowseFilesWindow.group, kBrowseFilesWindow.type, &MakeBrowseFilesWindow);
    OverrideWindowClassMaker(kDisplayTestWindow.group, kDisplayTestWindow.type, &MakeDisplayTest);
    OverrideWindowClassMaker(1, 63, &MakeCharacterMapWindow);
    OverrideWindowClassMaker(kLightWindow.group, kLightWindow.type, &MakePowerWindow);
    OverrideWindowClassMaker(kLanguageWindow.group, kLanguageWindow.type, &MakeLanguageWindow);
    InstallLanguageMenuRow();
    OverrideWindowClassMaker(kUnknownFormatWindow.group, kUnknownFormatWindow.type, &MakeUnknownFormatWindow);
    OverrideWindowClassMaker(kStartupWizard.group, kStartupWizard.type, &MakeStartupWizard);
    // A unit booted again starts the burn-in picture afresh.
    tWndBurnInTest::ResetState();
    // ... and with no colour mode applied by the Light window yet.
    tWndPower::ResetState();
}
