// The replay's last steps for one column: placing it onto the display and raw columns,
// and the updates it posts to the Sonar task (time-out kReplayPostTimeoutMs each).
#pragma once

#include "sonar/replay/sonar_replay.h"

// Places n samples covering `range` onto the display column (over record 7's range) and
// onto the raw column (over 0 .. record 7's end).
void PlaceReplayColumn(const tReplayColumnContext& ctx, const u8* samples, i32 n, tColumnRange range);

// Each true when the post succeeded.
bool PostReplayDepth(tMailboxId sonar, f32 depth, u8 valid, u32 channelTag);
bool PostReplayTemperatures(tMailboxId sonar, const tSonarTemperatures& temperatures);
bool PostReplaySpeed(tMailboxId sonar, tSonarReading speed);
bool PostReplayScrollChart(tMailboxId sonar);
