/*
 * Points seven rows of the window factory at the makers of the sonar's windows, two in group 0 and
 * five in group 1. Types 1000 and 1005 occur in both groups, so a row is named by group and type
 * together.
 */
#include "sonarui/sonar_window_classes.h"

#include "sonarui/adjust/adjust_sonar_window.h"
#include "sonarui/chart_window/sonar_chart_window.h"
#include "sonarui/debug/sonar_debug_window.h"
#include "sonarui/flasher/flasher_window.h"
#include "sonarui/installation/installation_window.h"
#include "sonarui/limits/limits_window.h"
#include "sonarui/sonar_test/sonar_test_window.h"
#include "windows/window_factory/window_classes.h"

void InstallSonarWindowClasses() {
    OverrideWindowClassMaker(0, 1000, &MakeSonarChartWindow);
    OverrideWindowClassMaker(0, 1005, &MakeSonarFlasherWindow);
    OverrideWindowClassMaker(1, 1000, &MakeSonarLimitsWindow);
    OverrideWindowClassMaker(1, 1004, &MakeSonarDebugWindow);
    OverrideWindowClassMaker(1, 1005, &MakeSonarTestWindow);
    OverrideWindowClassMaker(1, 1007, &MakeSonarAdjustSonarWindow);
    OverrideWindowClassMaker(1, 1008, &MakeSonarInstallationWindow);
}
