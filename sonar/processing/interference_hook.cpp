/*
 * Adds the interference check to the tick's hooks, reading the installed set first so the
 * automatic sensitivity hook survives.
 */
#include "sonar/processing/interference_hook.h"

#include "sonar/package/sonar_tick.h"
#include "sonar/server/sonar_server.h"

void InstallInterferenceHook() {
    tSonarTickHooks hooks = SonarTickHooks();
    hooks.interferenceCheck = [](tSonarServer& server, u32) { server.CheckInterference(); };
    SetSonarTickHooks(hooks);
}
