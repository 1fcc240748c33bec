// The chart rebuild's steps that set up per-channel state from the settings records.
// The rebuild runs at server start and whenever a channel's record 6 or 94 changes.
#pragma once

#include "kernel/types.h"
#include "sonar/history/sample_history.h"
#include "sonar/records/sonar_records.h"

// The suppression mode of a channel: its record 6's third value, or 3 when record 5's e
// byte is set.
u32 SampleHistoryMode(const tSonarRecord6& channel, const tSonarRecord5& preset);

// Sets up a channel's sample history for record 7's range at the server's units per row.
void SetupSampleHistory(tSampleHistory& history, f32 unitsPerRow, const tSonarRecord7& range,
                        const tSonarRecord6& channel, const tSonarRecord5& preset);
