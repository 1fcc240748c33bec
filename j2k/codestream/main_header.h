// Reading a code-stream's main header (SOC, SIZ and the segments up to the first SOT).
#pragma once

#include "j2k/codestream/image_record.h"

// Reads the main header of the code-stream at `start` into `image`. Returns 0 and the
// position of the first SOT marker, or -19 (syntax), -13 (tile offsets), -6 (Csiz), -35
// (ROI style), -2 (input ends in a marker or length), -50 (input ends inside a
// segment), -1 (memory).
i32 J2kReadMainHeader(J2kImage* image, const J2kCsInput* input, u64 start, u64* firstSot);
