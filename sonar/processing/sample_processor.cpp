#include "sonar/processing/sample_processor.h"

#include <cstring>

tSampleProcessor::tSampleProcessor() { Reset(); }

void tSampleProcessor::Reset() {
    candidates.Clear();
    depth = 60.0f;
    displayedSpan = 60.0f;
    searchCountdown = 0;
    confidence = 0;
    bottomEchoLevel = 0;
    std::memset(storedRing, 0, sizeof storedRing);
    for (f32& span : storedSpan) span = 0.0f;
    lastSpan = 0.0f;
    std::memset(workingRing, 0, sizeof workingRing);
    ringIndex = 0;
    std::memset(score, 0, sizeof score);
    std::memset(echoPosition, 0, sizeof echoPosition);
    thicknessAccumulator = 0;
    drawnBottomAccumulator = 0;
    searching = 1;
    rejection = 0;
    lockedCount = 0;
    presetDepth = 60.0f;
}

bool tSampleProcessor::ProcessColumn(const tProcessorColumn&, const tProcessorContext&, tProcessorResult&) {
    return false;
}
