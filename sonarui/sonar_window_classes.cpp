#include "sonarui/sonar_window_classes.h"

#include "sonarui/flasher/flasher_window.h"
#include "windows/window_factory/window_classes.h"

void InstallSonarWindowClasses() {
    OverrideWindowClassMaker(0, 1005, &MakeSonarFlasherWindow);
}
