// What the depth finder computes per channel that the service screens show: the smoothed
// noise count, the noise average, the last valid depth, the lock confidence and the noise
// peak. Read under the sonar server's lock, both channels at once.
#pragma once

#include "kernel/types.h"

struct tSonarNoiseValues {
    i32 smoothedNoise = 0;
    f32 noiseAverage = 0;   // the scaled mean
    f32 lastValidDepth = 0; // feet
    i32 confidence = 0;
    i32 maxNoise = 0;       // the peak hold's mean
};

void ReadSonarNoiseValues(tSonarNoiseValues (&out)[2]);
