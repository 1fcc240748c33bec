// The built-in tone sequences of the alarms: one array of 12-byte records per alarm and
// sound style, each ending with a kAudioEnd record. Frequencies in Hz, durations in ms.
#pragma once

#include "services/audio/audio_object.h"

// One step of a built-in sequence (12 bytes, little-endian on the unit). Fields a type
// does not use are 0.
struct tToneRecord {
    u32 type;           // kAudioNote ... kAudioEnd
    u16 frequency;      // note: frequency (0 = pause); sweep: start frequency
    u16 endFrequency;   // sweep: end frequency
    u16 duration;       // note and sweep
    u16 repeatCount;    // repeat end: passes (0 once, kRepeatForever for ever)
};
static_assert(sizeof(tToneRecord) == 12);

inline constexpr i32 kToneAlarmCount = 19; // alarm ids 0..18
inline constexpr i32 kToneStyleCount = 3;  // sound styles 0..2

// The record array of an alarm in a style; an alarm id outside 0..18 counts as 0, a
// style outside 0..2 as 0. Never null.
const tToneRecord* BuiltInToneRecords(i32 alarm, i32 style);
