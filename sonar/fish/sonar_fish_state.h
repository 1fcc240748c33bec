// The sonar server's fish detection state: one detector per channel.
#pragma once

#include "sonar/fish/fish_tracker.h"

struct tSonarFishState {
    tFishTracker tracker[2];
    // The installation's keel offset (feet, record 10) added to the depths shown, as read
    // at the last chart rebuild.
    f32 installationOffset = 0;
    // The user's depth unit (0 feet, 1 fathoms, 2 metres) the depths are shown in.
    i32 depthUnit = 0;
};
