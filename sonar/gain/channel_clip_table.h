// The clip floor of each frequency index: the lowest gain byte a column is judged with.
// The automatic sensitivity step (timer interrupt) and the clip-level setters write it;
// the gain curves read it. An index out of range uses entry 0.
#pragma once

#include "kernel/types.h"

struct tChannelClipEntry {
    u8 floor = 0;
    u8 ceiling = 245;
};

// The stored image ({0, 245} per entry) until the column processors are built.
void RestoreChannelClipImage();
// Every entry becomes {minimum, maximum} of the channel value limits ({1, 254}).
void ResetChannelClipTable();
u8 GetClipFloor(u32 frequency);
void SetClipFloor(u32 frequency, u8 floor);
tChannelClipEntry GetChannelClipEntry(u32 frequency);
