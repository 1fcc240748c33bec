/*
 * Holds the one clip floor per frequency index that the gain step and the sensitivity curve
 * exchange; channels on the same index share it.
 */
#include "sonar/gain/channel_clip_table.h"

#include "host/identity/board.h"
#include "sonar/records/sonar_records.h"

namespace {

// Initialized at compile time, so the curve can read it before any constructor has run.
constinit tChannelClipEntry gClipTable[kSonarFrequencyCount] = {};

} // namespace

void RestoreChannelClipImage() {
    for (tChannelClipEntry& e : gClipTable) e = {};
}

void ResetChannelClipTable() {
    for (u32 f = 0; f < kSonarFrequencyCount; ++f) {
        u16 minimum = 1;
        u16 maximum = 254;
        GetChannelValueLimits(i32(f), &minimum, &maximum);
        gClipTable[f] = {u8(minimum), u8(maximum)};
    }
}

u8 GetClipFloor(u32 frequency) { return gClipTable[FrequencyRow(frequency)].floor; }

void SetClipFloor(u32 frequency, u8 floor) { gClipTable[FrequencyRow(frequency)].floor = floor; }

tChannelClipEntry GetChannelClipEntry(u32 frequency) { return gClipTable[FrequencyRow(frequency)]; }
