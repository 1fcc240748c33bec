// A sonar channel's ping row: the parameters the tick chose for its next column and the
// state the automatic sensitivity and column processing keep with them.
#pragma once

#include "kernel/types.h"

struct tPingRow {
    u32 first = 300;   // first ping value (ping value table)
    u32 interval = 200; // milliseconds from one column to the next
    u32 third = 150;   // third ping value (ping value table)
    u16 tableValue = 0; // value of the ping value table entry
    u16 scale = 20;    // column scale (range row)
    u32 subIndex = 0;  // 0..5, set by the automatic sensitivity step
    u32 processingWord[2] = {}; // column processing state
    u8 processingByte[2] = {};
    u16 reserved = 0;
    u16 measuredSensitivity = 100;
    u16 sensitivityFloor = 0;  // lowest sensitivity the automatic step allows
    u16 automaticSensitivity = 100;
    u32 automaticWord = 100;
    f32 searchSpan = 0.0f;     // depth span of the bottom search
    u32 rangeClass = 0;        // 0..8
};
