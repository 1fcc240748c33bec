// What the sonar server keeps for its chart views beyond the chart table.
#pragma once

#include "kernel/types.h"
#include "sonar/settings/channel_settings_state.h"

struct tChartViewsState {
    // Channel 1's canvases draw (SetEnabled); EnableSecondChannelViews changes it.
    u8 channelOneDrawing = 1;
    // Set: the next new column applies channelOneDrawing again (DrawNewColumn), then
    // clears it. Nothing sets it today.
    u8 enableRequest = 0;
    // Set: derived redraws convert without fill rows even with the fish symbols on, so
    // that the band under the surface is drawn as samples. Clear from construction;
    // nothing sets it today.
    u8 fillRowsHold = 0;
    // The range end that the scaled derived views' top rows were last rescaled to.
    f32 referenceBottom = 0;
    // The canvas rows of a primary view before and after a range end change, for
    // RescaleViewRows (set by ApplyRangeSettings just before it runs).
    f32 rescaleOldEnd = 0;
    f32 rescaleNewEnd = 0;
    // Any other change of range, for MoveViewRange (set by ApplyRangeSettings just
    // before it runs).
    struct tRangeMove {
        f32 oldTop = 0;
        f32 oldEnd = 0;
        f32 newTop = 0;
        f32 newEnd = 0;
    };
    tRangeMove rangeMove;
    // The channel, range and frequency settings' own state.
    tChannelSettingsState settings;
};
