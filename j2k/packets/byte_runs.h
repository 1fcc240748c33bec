// Reading bytes in order across runs of input (a tile-part's bytes, or the payloads of
// the PPM or PPT segments that carry packet headers), through a small window.
#pragma once

#include "j2k/codestream/image_record.h"

struct J2kByteRuns {
    const J2kCsInput* input;
    const J2kSegmentRef* runs;
    u32 runCount;
    u32 run;        // current run
    u32 offset;     // bytes of the current run already taken
    u64 limit;      // bytes that may still be taken
    u64 windowStart;
    u32 windowLength;
    u8 window[1024];
};

void J2kRunsInit(J2kByteRuns* r, const J2kCsInput* input, const J2kSegmentRef* runs,
                 u32 runCount, u64 limit);
// The next byte; false at the end of the runs, of the limit or of the input.
bool J2kRunsReadByte(J2kByteRuns* r, u8* byte);
// Passes over `count` bytes; false when fewer remain (the runs are then at their end).
bool J2kRunsSkip(J2kByteRuns* r, u64 count);
// The input position of the next byte (of the current run).
u64 J2kRunsPosition(const J2kByteRuns* r);
// True when no byte is left to take (the input's end is not looked at).
bool J2kRunsEmpty(const J2kByteRuns* r);
// Up to `count` (at most 8) next bytes without taking them; how many there are.
u32 J2kRunsPeek(J2kByteRuns* r, u8* bytes, u32 count);
// Bytes left in the runs (within the limit; the input's end is not looked at).
u64 J2kRunsRemaining(const J2kByteRuns* r);
