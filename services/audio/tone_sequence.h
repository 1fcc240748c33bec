// Tone sequences built from the alarms' table, and their stream form in settings records.
//
// The stream form: for each node a u16 type and its operands as u16 values (note:
// frequency, duration; repeat start: none; repeat end: count; envelope: its five values;
// sweep: start frequency, end frequency, duration), then a single u16 5.
#pragma once

#include "lib/serialize/serialize.h"
#include "services/audio/audio_object.h"

// A new list with one node per record of the alarm's array in the style, up to its end
// record (alarm ids outside 0..18 count as 0, styles outside 0..2 as 0). Envelope
// records are skipped; a node that cannot be allocated is left out. Null only when the
// list itself cannot be allocated.
tAudioSequenceRef BuildAlarmToneSequence(i32 alarm, i32 style);

// Writes every node of the list, then the end entry.
void WriteToneSequence(tSerialize& out, const tAudioSequence& sequence);

// A new list read from the stream: u16 types until the end entry, a node per type 0..4
// with its operands. A type above 5 adds no node (and has no operands); a stream that
// ends without the end entry ends the list at the last complete node. Null only when the
// list itself cannot be allocated.
tAudioSequenceRef ReadToneSequence(tSerialize& in);

// Same node types with the same operands, in the same order.
bool SameToneSequence(const tAudioSequence& a, const tAudioSequence& b);
