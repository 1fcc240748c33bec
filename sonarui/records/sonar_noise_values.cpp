/*
 * Copies the noise figures of both sonar channels out of the server's processing state. The guard
 * is held across the whole loop, so the two entries belong together and the caller needs no lock
 * afterwards.
 */
#include "sonarui/records/sonar_noise_values.h"

#include "sonar/server/sonar_server.h"

void ReadSonarNoiseValues(tSonarNoiseValues (&out)[2]) {
    tSonarServer& server = SonarServer();
    tMutexGuard hold(server.Mutex());
    for (i32 c = 0; c < 2; ++c) {
        const tSampleProcessor& processor = server.processing.processor[c];
        const tAutoSensitivityState& noise = processor.autoSensitivity;
        out[c].smoothedNoise = noise.smoothedNoise;
        out[c].noiseAverage = noise.noiseAverage.ScaledMean();
        out[c].lastValidDepth = server.processing.channel[c].lastDepth;
        out[c].confidence = processor.confidence;
        out[c].maxNoise = noise.peakHold.Mean();
    }
}
