// EventGenerator (package 22, own task, priority 140), placeholder.
#pragma once

#include "kernel/types.h"

inline constexpr u32 kEventGeneratorPackageId = 22;

void EventGeneratorTask();
