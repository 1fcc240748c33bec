// The sonar tick's automatic sensitivity hook: runs the step for a channel on its noise
// row, hands the results to the ping row and the channel block, and sets the channel's
// bottom search span for the next column. Timer interrupt, kernel lock held.
#pragma once

#include "kernel/types.h"

class tSonarServer;

void RunAutomaticSensitivity(tSonarServer& server, u32 channel);
// Installs it as the tick's automatic sensitivity hook (the other hooks kept).
void InstallAutomaticSensitivityHook();
