// tChartViewEntry: what a primary chart view keeps of one processed column.
#pragma once

#include "kernel/types.h"

// The id of a column record that no column has filled yet (reads as -1: none).
inline constexpr u32 kUnfilledColumnId = 0xFFFFFFFFu;
// The water temperature of a column that none was handed with.
inline constexpr f32 kNoWaterTemperature = -10000.0f;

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
    u8 valueByte = 0;           // 1 when the depth finder had the bottom, else 0
    f32 value = 0;              // that depth in feet (0 without it)
    f32 waterTemperature = kNoWaterTemperature; // degrees Celsius, as handed with the column
};
