// The sonar tick's steps that the column processing fills in later: the automatic
// sensitivity step (after the noise row is smoothed) and the interference check (when a
// column is pending outside simulation). Both run in the timer interrupt with the kernel
// lock held; an empty hook does nothing.
#pragma once

#include "kernel/types.h"

class tSonarServer;

struct tSonarTickHooks {
    void (*automaticSensitivity)(tSonarServer& server, u32 channel) = nullptr;
    void (*interferenceCheck)(tSonarServer& server, u32 channel) = nullptr;
};

void SetSonarTickHooks(const tSonarTickHooks& hooks);
// The hooks installed now (to change one and keep the other).
tSonarTickHooks SonarTickHooks();
