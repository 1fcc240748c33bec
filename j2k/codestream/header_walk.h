// Stepping from marker to marker through a header.
#pragma once

#include "j2k/codestream/cs_cursor.h"

struct J2kMarker {
    u32 code;
    u64 position;  // of the marker
    u32 length;    // segment length field, 0 for markers without one
    u64 end;       // first byte behind the segment
};

// Reads the marker at the cursor and, for a marker with a segment, its length, and
// checks that the whole segment is in the input. The cursor is left on the segment's
// first byte behind the length. 0, -19 (no marker there or a length below 2), -2 (the
// input ends in the marker or the length) or -50 (it ends inside the segment).
i32 J2kNextMarker(J2kCsCursor* cursor, J2kMarker* marker);
