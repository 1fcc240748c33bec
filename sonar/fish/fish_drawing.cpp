// The fish ring drawn into a chart view.
#include "sonar/fish/fish_tracker.h"

void tFishTracker::DrawFish(tGraphicStream&, const tFishDrawArea&) {}

void tFishTracker::DrawDepth(tGraphicStream&, const tFishRecord&, tIntPoint, i32) const {}
