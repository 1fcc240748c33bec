// Who opens the sonar tuning form (the sonar test window in tuning mode): the factory test
// page as its sonar step, and the TUNINGTEST start mode over the first page shown (both
// in factory/).
#pragma once

#include "kernel/handle.h"
#include "windows/window/window_types.h"

inline constexpr tWindowIdentity kSonarTestWindow{1, 1005};
inline constexpr u32 kTuningStartMode = 3;

// Asks the GroupManager for the form; closing it hands over to testPage's next test
// (none for an empty handle).
void OpenSonarTuningForm(const tHandle& testPage);
