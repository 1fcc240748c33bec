/*
 * Holds the built-in alarm sounds as constant record arrays and looks one up by alarm and style.
 * Small constexpr helpers build the records, so the arrays read like a score and cost no work at
 * run time. The lookup table keeps only a pointer to each array's first record, so the length is
 * lost and the end record is what stops a reader. Looping sounds wrap their steps in one endless
 * repeat bracket; the others run through once. Some table cells share an array, so editing one
 * array can change several alarms or styles.
 */
#include "services/audio/tone_table.h"

namespace {

// The values follow the field order of tToneRecord: type, frequency, endFrequency, duration,
// repeatCount. Note(683, 256) becomes {kAudioNote, 683, 0, 256, 0}. Changing the order of the
// struct's u16 fields would still compile but would put values in the wrong places.
constexpr tToneRecord Note(u16 frequency, u16 duration) {
    return {kAudioNote, frequency, 0, duration, 0};
}
// A pause is a note of 0 Hz, not a type of its own. It keeps its length: Pause(256) renders as 256
// x 48 = 12288 samples, silent but for the end of the previous tone's half wave.
constexpr tToneRecord Pause(u16 duration) { return Note(0, duration); }
// The pitch moves linearly over the duration, so Sweep(512, 1534, 128) passes 1023 Hz after 64 ms.
// For a smooth join, the next sweep has to start at this one's end frequency.
constexpr tToneRecord Sweep(u16 from, u16 to, u16 duration) {
    return {kAudioSweep, from, to, duration, 0};
}
constexpr tToneRecord RepeatStart() { return {kAudioRepeatStart, 0, 0, 0, 0}; }
// Closes the bracket opened by RepeatStart. An End record must still follow, because
// BuildAlarmToneSequence copies records in order and does not act on brackets.
constexpr tToneRecord RepeatForever() { return {kAudioRepeatEnd, 0, 0, 0, kRepeatForever}; }
// Every array needs this as its last record: the loop in BuildAlarmToneSequence has no other stop
// and would run past the array.
constexpr tToneRecord End() { return {kAudioEnd, 0, 0, 0, 0}; }

// Pitches of the style-2 melodies: an equal-tempered scale on C = 256 Hz.
enum : u16 {
    // Each semitone multiplies the frequency by 2^(1/12). E4 lies four semitones above C, so 256 x
    // 2^(4/12) = 322.5, stored as 323.
    D4 = 287, E4 = 323, F4 = 342, G4 = 384, A4 = 431, B4 = 483,
    // C5 is exactly twice the base of 256. The other values are whole hertz, so an upper note need
    // not be exactly double the lower one: E5 is 645 while E4 is 323.
    C5 = 512, D5 = 574, E5 = 645, F5 = 683, G5 = 767, A5 = 862,
};

// Alarm 0 (the first depth alarm).
constexpr tToneRecord kAlarm0Style0[] = {
    RepeatStart(), Note(683, 256), Note(256, 256), RepeatForever(), End()};
// Glides between the two pitches of style 0. Halfway, after 512 ms, it is at 469.5 Hz. Each new
// pass jumps from 256 back to 683 Hz, but without a click, since the renderer carries the phase
// on.
constexpr tToneRecord kAlarm0Style1[] = {
    RepeatStart(), Sweep(683, 256, 1024), RepeatForever(), End()};
// A 59-note melody, pauses included.
constexpr tToneRecord kAlarm0Style2[] = {
    RepeatStart(),
    Note(G4, 256), Note(G4, 256), Note(A4, 256), Note(B4, 256), Note(C5, 512),
    Note(B4, 256), Note(A4, 256), Note(G4, 512), Pause(256),
    Note(E4, 256), Note(F4, 256), Note(G4, 256), Note(A4, 256), Note(G4, 512),
    Note(F4, 256), Note(E4, 256), Note(D4, 768), Pause(256),
    Note(D5, 256), Note(C5, 256), Note(B4, 256), Note(A4, 256), Note(B4, 384),
    Note(C5, 128), Note(D5, 512), Note(E5, 512), Pause(256),
    Note(E5, 256), Note(D5, 256), Note(C5, 256), Note(B4, 256), Note(A4, 512),
    Note(G4, 512), Note(F4, 384), Note(E4, 128), Note(D4, 512), Pause(256),
    Note(G5, 384), Note(F5, 128), Note(E5, 256), Note(D5, 256), Note(C5, 384),
    Note(B4, 128), Note(A4, 256), Note(G4, 256), Pause(128),
    Note(A4, 256), Note(B4, 256), Note(C5, 256), Note(D5, 256), Note(E5, 512),
    Note(D5, 256), Note(C5, 256), Note(B4, 512), Note(A4, 512), Note(B4, 256),
    Pause(128), Note(G4, 4352), Pause(1024),
    RepeatForever(), End()};

// Alarm 1.
constexpr tToneRecord kAlarm1Style0[] = {
    RepeatStart(),
    Note(256, 128), Note(323, 128), Note(384, 128), Note(512, 128), Note(645, 128),
    Note(767, 128), Note(1024, 128), Note(1290, 128), Note(1534, 128),
    RepeatForever(), End()};
// Covers the range of style 0's nine notes in one glide. A pass takes 512 ms against 9 x 128 =
// 1152 ms there, so it repeats more than twice as often.
constexpr tToneRecord kAlarm1Style1[] = {
    RepeatStart(), Sweep(256, 1534, 512), RepeatForever(), End()};
// A 78-note arpeggio figure: thirteen chords, each up and back.
constexpr tToneRecord kAlarm1Style2[] = {
    RepeatStart(),
    Note(256, 128), Note(323, 128), Note(384, 128), Note(512, 128), Note(384, 128), Note(323, 128), // C
    Note(431, 128), Note(512, 128), Note(645, 128), Note(862, 128), Note(645, 128), Note(512, 128), // Am
    Note(342, 128), Note(431, 128), Note(512, 128), Note(683, 128), Note(512, 128), Note(431, 128), // F
    Note(384, 128), Note(483, 128), Note(574, 128), Note(767, 128), Note(574, 128), Note(483, 128), // G
    Note(256, 128), Note(323, 128), Note(384, 128), Note(512, 128), Note(384, 128), Note(323, 128), // C
    Note(323, 128), Note(384, 128), Note(483, 128), Note(645, 128), Note(483, 128), Note(384, 128), // Em
    Note(287, 128), Note(342, 128), Note(431, 128), Note(574, 128), Note(431, 128), Note(342, 128), // Dm
    Note(384, 128), Note(483, 128), Note(574, 128), Note(767, 128), Note(574, 128), Note(483, 128), // G
    Note(256, 128), Note(323, 128), Note(384, 128), Note(512, 128), Note(384, 128), Note(323, 128), // C
    Note(342, 128), Note(431, 128), Note(512, 128), Note(683, 128), Note(512, 128), Note(431, 128), // F
    Note(287, 128), Note(342, 128), Note(431, 128), Note(574, 128), Note(431, 128), Note(342, 128), // Dm
    Note(384, 128), Note(483, 128), Note(574, 128), Note(767, 128), Note(574, 128), Note(483, 128), // G
    Note(256, 128), Note(323, 128), Note(384, 128), Note(512, 128), Note(384, 128), Note(323, 128), // C
    RepeatForever(), End()};

// Alarm 2.
constexpr tToneRecord kAlarm2Style0[] = {
    RepeatStart(),
    Note(256, 64), Note(192, 64), Note(323, 64), Note(256, 64), Note(384, 64), Note(323, 64),
    Note(256, 64), Note(323, 64), Note(645, 64), Note(767, 64), Note(645, 64), Note(574, 64),
    Note(512, 64), Note(384, 64), Note(323, 64), Note(287, 64),
    RepeatForever(), End()};
// Both sweeps start at 512 Hz and last 256 ms, but the second climbs 255 Hz instead of 133, so it
// rises nearly twice as fast. The pitch drops back to 512 at each join.
constexpr tToneRecord kAlarm2Style1[] = {
    RepeatStart(), Sweep(512, 645, 256), Sweep(512, 767, 256), RepeatForever(), End()};
// A 65-note tune.
constexpr tToneRecord kAlarm2Style2[] = {
    RepeatStart(),
    Note(C5, 256), Note(E5, 256), Note(G5, 256), Note(E5, 256), Note(C5, 256), Note(G4, 256),
    Note(C5, 512),
    Note(D5, 256), Note(F5, 256), Note(A5, 256), Note(F5, 256), Note(D5, 256), Note(B4, 256),
    Note(G4, 512),
    Note(E5, 128), Note(F5, 128), Note(G5, 256), Note(G5, 256), Note(A5, 128), Note(G5, 128),
    Note(F5, 256), Note(E5, 256), Note(D5, 512),
    Note(C5, 128), Note(D5, 128), Note(E5, 256), Note(E5, 256), Note(F5, 128), Note(E5, 128),
    Note(D5, 256), Note(C5, 256), Note(B4, 512),
    Note(A4, 256), Note(C5, 256), Note(E5, 384), Note(D5, 128), Note(C5, 256), Note(A4, 256),
    Note(G4, 512),
    Note(F4, 256), Note(A4, 256), Note(C5, 384), Note(B4, 128), Note(A4, 256), Note(F4, 256),
    Note(E4, 512),
    Note(G4, 128), Note(A4, 128), Note(B4, 128), Note(C5, 128), Note(D5, 128), Note(E5, 128),
    Note(F5, 128), Note(G5, 128), Note(A5, 256), Note(G5, 256), Note(F5, 256), Note(D5, 256),
    Note(C5, 256), Note(E5, 256), Note(D5, 256), Note(B4, 256), Note(C5, 512), Note(G4, 256),
    Pause(512),
    RepeatForever(), End()};

// Alarms 3 to 6 (the fish alarms): falling figures, played once.
constexpr tToneRecord kAlarm3Style0[] = {
    Note(2048, 100), Note(1933, 100), Note(2048, 100), Note(1825, 100), Note(2048, 100),
    Note(1722, 100), Note(1534, 100), End()};
// Each sweep runs between two neighbouring notes of style 0 and starts where the one before ended,
// so the pitch never jumps. Seven notes give six sweeps: 600 ms instead of 700. A changed note in
// style 0 needs the matching change in two sweeps here, or in one for the first and last note.
constexpr tToneRecord kAlarm3Style1[] = {
    Sweep(2048, 1933, 100), Sweep(1933, 2048, 100), Sweep(2048, 1825, 100),
    Sweep(1825, 2048, 100), Sweep(2048, 1722, 100), Sweep(1722, 1534, 100), End()};
// The figure of alarm 3 an octave lower, at half the frequencies in whole hertz: 2048 becomes 1024
// and 1534 becomes 767.
constexpr tToneRecord kAlarm4Style0[] = {
    Note(1024, 100), Note(967, 100), Note(1024, 100), Note(912, 100), Note(1024, 100),
    Note(861, 100), Note(767, 100), End()};
constexpr tToneRecord kAlarm4Style1[] = {
    Sweep(1024, 967, 100), Sweep(967, 1024, 100), Sweep(1024, 912, 100),
    Sweep(912, 1024, 100), Sweep(1024, 861, 100), Sweep(861, 767, 100), End()};
// Another octave down: 1024 becomes 512 and 767 becomes 384.
constexpr tToneRecord kAlarm5Style0[] = {
    Note(512, 100), Note(483, 100), Note(512, 100), Note(456, 100), Note(512, 100),
    Note(431, 100), Note(384, 100), End()};
constexpr tToneRecord kAlarm5Style1[] = {
    Sweep(512, 483, 100), Sweep(483, 512, 100), Sweep(512, 456, 100),
    Sweep(456, 512, 100), Sweep(512, 431, 100), Sweep(431, 384, 100), End()};
// The lowest of the four figures, from 256 down to 192 Hz, an eighth of alarm 3's frequencies to
// the nearest hertz or so.
constexpr tToneRecord kAlarm6Style0[] = {
    Note(256, 100), Note(242, 100), Note(256, 100), Note(228, 100), Note(256, 100),
    Note(215, 100), Note(192, 100), End()};
constexpr tToneRecord kAlarm6Style1[] = {
    Sweep(256, 242, 100), Sweep(242, 256, 100), Sweep(256, 228, 100),
    Sweep(228, 256, 100), Sweep(256, 215, 100), Sweep(215, 192, 100), End()};

// Alarms 7 and 8.
constexpr tToneRecord kAlarm7Style0[] = {
    RepeatStart(), Note(1024, 150), Note(967, 150), RepeatForever(), End()};
// One sweep of 300 ms matches the length of style 0's two notes of 150 ms, so both styles repeat
// at the same rate.
constexpr tToneRecord kAlarm7Style1[] = {
    RepeatStart(), Sweep(1024, 967, 300), RepeatForever(), End()};

// Alarms 9 and 13 to 18: two beeps.
constexpr tToneRecord kTwoBeeps[] = {Note(1024, 128), Note(1024, 128), End()};
// Alarm 10: a rising chirp, a pause, a high beep.
constexpr tToneRecord kAlarm10[] = {Sweep(512, 1534, 128), Pause(128), Note(2048, 128), End()};
// Alarm 11: a falling chirp, a pause, a low beep.
constexpr tToneRecord kAlarm11[] = {Sweep(2048, 1534, 128), Pause(128), Note(512, 128), End()};
// Alarm 12: silence.
constexpr tToneRecord kAlarm12[] = {Pause(0), End()};

// Rows are alarm ids and columns are styles, so the order matters. A row left out at the end would
// still compile but would hold null pointers, which BuildAlarmToneSequence would dereference.
// Alarms 3 to 8 have no melody of their own and reuse style 0 in the third column.
constexpr const tToneRecord* kTable[kToneAlarmCount][kToneStyleCount] = {
    {kAlarm0Style0, kAlarm0Style1, kAlarm0Style2},
    {kAlarm1Style0, kAlarm1Style1, kAlarm1Style2},
    {kAlarm2Style0, kAlarm2Style1, kAlarm2Style2},
    {kAlarm3Style0, kAlarm3Style1, kAlarm3Style0},
    {kAlarm4Style0, kAlarm4Style1, kAlarm4Style0},
    {kAlarm5Style0, kAlarm5Style1, kAlarm5Style0},
    {kAlarm6Style0, kAlarm6Style1, kAlarm6Style0},
    {kAlarm7Style0, kAlarm7Style1, kAlarm7Style0},
    {kAlarm7Style0, kAlarm7Style1, kAlarm7Style0},
    {kTwoBeeps, kTwoBeeps, kTwoBeeps},
    {kAlarm10, kAlarm10, kAlarm10},
    {kAlarm11, kAlarm11, kAlarm11},
    {kAlarm12, kAlarm12, kAlarm12},
    {kTwoBeeps, kTwoBeeps, kTwoBeeps},
    {kTwoBeeps, kTwoBeeps, kTwoBeeps},
    {kTwoBeeps, kTwoBeeps, kTwoBeeps},
    {kTwoBeeps, kTwoBeeps, kTwoBeeps},
    {kTwoBeeps, kTwoBeeps, kTwoBeeps},
    {kTwoBeeps, kTwoBeeps, kTwoBeeps},
};

} // namespace

// The two indexes are corrected independently, so alarm 25 in style 1 yields alarm 0's style 1,
// not its style 0. Both are signed, hence the tests below zero. The result points into constant
// static data: it stays valid and must not be freed.
const tToneRecord* BuiltInToneRecords(i32 alarm, i32 style) {
    if (alarm < 0 || alarm >= kToneAlarmCount) alarm = 0;
    if (style < 0 || style >= kToneStyleCount) style = 0;
    return kTable[alarm][style];
}
