#include "sonar/gain/automatic_sensitivity_hook.h"

#include "sonar/package/sonar_tick.h"
#include "sonar/server/sonar_server.h"

void RunAutomaticSensitivity(tSonarServer&, u32) {}

void InstallAutomaticSensitivityHook() {
    tSonarTickHooks hooks = SonarTickHooks();
    hooks.automaticSensitivity = &RunAutomaticSensitivity;
    SetSonarTickHooks(hooks);
}
