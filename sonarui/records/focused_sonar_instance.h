// The record 14 and 15 instance of the sonar chart window that last drew with the focus;
// the settings menus change the records of that instance.
#pragma once

#include "kernel/types.h"

u16 FocusedSonarInstance();
void SetFocusedSonarInstance(u16 instance);
