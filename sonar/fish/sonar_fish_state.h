// The sonar server's fish detection state: one detector per channel.
#pragma once

#include "sonar/fish/fish_tracker.h"

struct tSonarFishState {
    tFishTracker tracker[2];
};
