// Sonar (package 18, own task, priority 190), placeholder.
#pragma once

#include "kernel/types.h"

inline constexpr u32 kSonarPackageId = 18;

void SonarTask();
