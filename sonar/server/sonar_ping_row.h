// A channel's ping row: the parameters the tick chose for its columns and the state of
// the automatic sensitivity step.
#pragma once

#include "kernel/types.h"

struct tSonarPingRow {
    u32 first = 300;     // first ping value (ping value table)
    u32 interval = 200;  // milliseconds from one column to the next
    u32 third = 150;     // third ping value (ping value table)
    u16 tableValue = 0;  // the ping value table entry's value: smoothing rows
    u16 scale = 20;      // column scale, from the range row
    u32 subIndex = 0;    // 0..5, chosen by the automatic sensitivity step
    u32 processing[2] = {};
    u8 processingBytes[2] = {};
    u16 reserved = 0;
    u16 measuredSensitivity = 100;
    u16 sensitivityFloor = 0;
    u16 automaticSensitivity = 100;
    u32 automaticWord = 100;
    f32 searchSpan = 0;
    u32 rangeClass = 0; // 0..8
};
