// The fish-alarm switch: bit 4 of record 9's flag byte (bits 0-3 switch the depth alarm
// values on). The sonar server reads it from the record 9 it was handed last, from its
// next column on; the alarm menu's "Fish" row toggles it.
#pragma once

#include "kernel/types.h"

struct tAlarmSettings;
struct tSonarSettings9;

inline constexpr u8 kFishAlarmFlagBit = 0x10;

// Record 9 in the form the sonar server keeps.
tSonarSettings9 SonarSettings9FromRecord(const tAlarmSettings& record);
// Whether the record 9 the server holds switches the fish alarm on.
bool FishAlarmOn(const tSonarSettings9& settings);

// Hands record 9 to the sonar server whenever the EventGenerator's setter runs, and binds
// the alarm menu's "Fish" row (menu record 80) to the switch. An initializer entry.
void InstallFishAlarmSwitch();
