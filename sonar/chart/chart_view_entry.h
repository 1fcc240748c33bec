// tChartViewEntry: what a primary chart view keeps of one processed column.
#pragma once

#include "kernel/types.h"

// The id of a column record that no column has filled yet (reads as -1: none).
inline constexpr u32 kUnfilledColumnId = 0xFFFFFFFFu;

struct tChartViewEntry {
    i16 sensitivityFloor = 0;
    i16 sensitivity = 0;
    i16 clipFloor = 0;
    i16 surfaceRow = 0;      // in sample rows
    i16 bottomRow = 0;       // in sample rows; 0 counts as 1920
    i16 bottomCanvasRow = 0; // the canvas row down to which the column holds an image
    f32 rangeStart = 0;
    f32 rangeEnd = 0;
    u16 sampleCount = 0;
    u32 id = kUnfilledColumnId; // the column number
    u8 valueByte = 0;
    f32 value = 0;
    f32 last = -10000.0f; // set to this whenever the record is filled
};
