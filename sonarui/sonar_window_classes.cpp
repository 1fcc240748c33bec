#include "sonarui/sonar_window_classes.h"

#include "windows/window_factory/window_classes.h"

void InstallSonarWindowClasses() {
}
