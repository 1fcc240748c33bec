// Steps the channel, range and frequency settings share.
#pragma once

#include "kernel/types.h"

class tSonarServer;

// The current channel's next column, taken with the old settings, is dropped.
void SettleCurrentChannel(tSonarServer& s);
// Every derived view of the channel redrawn from its parent.
void RedrawDerivedViews(tSonarServer& s, u32 channel);
// Every derived view, whatever its channel.
void RedrawAllDerivedViews(tSonarServer& s);
// A channel or frequency index outside its table counts as entry 0.
inline u32 TableIndex(u32 index, u32 size) { return index < size ? index : 0; }
