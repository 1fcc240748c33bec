// The factory start modes, decided in one place when the GroupManager opens its first
// page: 1 (the "TEST" word, or record 154 set) the factory test page alone, with burn-in
// mode (record 97) set for the next start; 2 ("LCDTEST") the display test over the first
// page; 3 ("TUNINGTEST") the sonar tuning form over it. A normal start in burn-in mode
// opens the burn-in page first (the GroupManager asks the Tests package for that).
#pragma once

#include "kernel/types.h"

inline constexpr u32 kFactoryTestStartMode = 1;
inline constexpr u32 kDisplayTestStartMode = 2;

// Joins the GroupManager's start-mode hooks (its other hooks kept).
void InstallStartModes();
