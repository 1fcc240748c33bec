// The EventGenerator's start-up application of every sonar setting: each record is read
// through tInterfaceSonar (its default written back when missing) and written again, so
// that the server applies it.
#pragma once

#include "kernel/types.h"

// A preset's records applied as above: record 5, records 6 and 94 of both channels,
// records 7 and 12 (a preset chosen from the menus applies these too).
void ApplySonarPreset(u32 preset);

// In this order: record 108; record 5 of that preset; record 6 of channels 0 and 1, then
// record 94 of channels 0 and 1; record 7 and record 12 of the preset; record 16 with
// its first six bytes cleared; record 8 with simulate 0 and no recorded file, its third
// byte kept; records 72, 73 and 74; record 141 with notify 1; the preset's sensitivity
// limits (RefreshPresetParameters). Sets write with notify 0 where they take one.
// From a task (DataStorage requests).
void ApplySonarSettings();
