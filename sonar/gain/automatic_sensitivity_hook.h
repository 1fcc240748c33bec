// The sonar tick's automatic sensitivity hook: runs the step for a channel on its noise
// row and hands the results to the ping row. Timer interrupt, kernel lock held.
#pragma once

#include "kernel/types.h"

class tSonarServer;

void RunAutomaticSensitivity(tSonarServer& server, u32 channel);
// Installs it as the tick's automatic sensitivity hook (the other hooks kept).
void InstallAutomaticSensitivityHook();
