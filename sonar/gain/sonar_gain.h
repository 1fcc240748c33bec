// The sonar server's gain state: the shared state of the automatic sensitivity step, the
// TVG ramp of each channel and the last result of the step per channel.
#pragma once

#include "kernel/types.h"
#include "sonar/gain/auto_sensitivity.h"
#include "sonar/gain/tvg_ramp.h"

struct tSonarGain {
    // Built with the column processors: the clip table takes the channel value limits.
    tSonarGain();

    tAutoSensitivityShared shared;
    tTvgRamp tvg[2];
    tAutoSensitivityOutput last[2];  // the step's last outputs of each channel
};
