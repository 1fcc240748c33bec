// Choosing the ping parameters of the next column: which channel pings, at which
// frequency, with which interval, scale, search span and ping values.
#pragma once

#include "kernel/types.h"
#include "sonar/tick/ping_row.h"

inline constexpr u32 kPingChannelCount = 2;
inline constexpr u32 kFixedIntervalAtStart = 200;
inline constexpr u32 kWideSpeedModeWord = 3; // global mode word that allows speed indices 0, 1

struct tPingChoiceInput {
    u8 alternateRequest = 0; // the alternate request byte
    u8 record5A = 0;         // record 5's a: search span drives the range row
    u32 record5B = 0;        // channel 0's alternate (frequency) index
    u32 record5C = 0;        // channel 1's alternate (frequency) index
    u8 fixedParameters = 0;  // keep the row's values (only the search span follows the range)
    u8 fixedInterval = 0;
    u32 fixedIntervalValue = kFixedIntervalAtStart;
    f32 rangeEnd = 0.0f;     // record 7
    u8 rangeFlag = 0;        // record 7's flag
    f32 pingSpeed = 0.0f;    // record 7, -1..1
    f32 searchSpan[kPingChannelCount] = {}; // each channel's bottom search span
    u8 autoScaleOverride = 0;
    u32 globalModeWord = 0;  // the window system's global mode word
    bool simulationOn = false;
};

// Speed index 0..4 of a ping speed: 4 - round((s + 1) * 2); a speed outside -1..1 (or not
// a number) counts as 0; below 2 it is raised to 2 unless the mode word is 3.
u32 PingSpeedIndex(f32 pingSpeed, u32 globalModeWord);

// Chooses the channel of the next column (it toggles while the alternate request is set,
// else it is 0), its alternate index (record 5's b or c, stored as it is) and that
// channel's ping row. Returns the chosen channel. A channel index outside 0..1 on entry
// counts as 0.
u32 ChoosePingParameters(const tPingChoiceInput& in, u32& channel, u32& alternateIndex,
                         tPingRow (&rows)[kPingChannelCount]);

// When the interval is too short for the first ping value (interval * 1000 / first below
// 100), first := interval * 10 and third := interval * 5.
void ClampPingValues(u32& first, u32 interval, u32& third);
