// What the channel, range and sensitivity settings keep beyond the settings records.
#pragma once

#include "kernel/types.h"

inline constexpr u32 kHighestChannelLimit = 99;

struct tChannelSettingsState {
    u32 channelLimit = kHighestChannelLimit;
    u32 lowerChannelLimit = kHighestChannelLimit; // only shrinks
    u16 secondHistoryWord = 0;
    u8 dualFrequency = 0;       // both frequencies in turn (primary and secondary differ)
    u32 rangeChangedAt = 0;     // GetMilliseconds of the last record 7 applied
};
