// The sonar server's chart-stream state: one chart stream per channel, the colour
// tables with the custom ones, and the colours published for other drawers.
#pragma once

#include "kernel/types.h"
#include "sonar/records/sonar_records.h"
#include "sonar/stream/chart_stream.h"
#include "sonar/stream/colour_tables.h"

struct tChartStreams {
    tChartStream channel[2];
    tColourTables tables;
    u8 bandColour = 0;       // band 0's band colour of the present table
    u8 backgroundColour = 0; // band 0's background colour: the channels' background
};

// The chart stream scale of a channel's record 94: 256 - (v x 256) / 50 with its first
// value v taken within 0..50.
u16 ChartStreamScale(const tSonarRecord94& record);

// Record 12's table for a colour mode: b0 in the night mode (2), else a0.
i32 ColourTableForMode(const tSonarColourTable& record, u32 colourMode);
