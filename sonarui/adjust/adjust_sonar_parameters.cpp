/*
 * Allocates the dialog's parameters and reduces the ice-fishing setting to 1 when it is exactly 1,
 * else 0.
 */
#include "sonarui/adjust/adjust_sonar_parameters.h"

#include "windows/window_factory/window_factory_settings.h"

tAdjustSonarParameters* MakeAdjustSonarParameters() {
    tAdjustSonarParameters* made = new tAdjustSonarParameters;
    if (made) made->flasherIceLook = WindowFactorySettings().iceFishing == 1 ? 1 : 0;
    return made;
}
