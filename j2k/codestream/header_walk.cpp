/*
 * Reads one marker and finds where its segment ends, so that a caller can step on from there
 * however much of the segment it read.
 */
#include "j2k/codestream/header_walk.h"

i32 J2kNextMarker(J2kCsCursor* c, J2kMarker* m) {
    m->position = c->position;
    if (i32 r = J2kCsReadU16(c, &m->code)) return r;
    if (m->code < 0xFF00) return -19;
    m->length = 0;
    bool noSegment = (m->code >= 0xFF30 && m->code <= 0xFF3F) || m->code == 0xFF4F ||
                     m->code == 0xFF93 || m->code == 0xFFD9 || m->code == 0xFF92;
    if (!noSegment) {
        if (i32 r = J2kCsReadU16(c, &m->length)) return r;
        if (m->length < 2) return -19;
        // The length counts its own two bytes but not the marker's: a marker at 100 with length 4
        // has its last byte at 105 and its end at 106.
        if (!J2kCsHasByte(c, m->position + 1 + m->length)) return -50;
    }
    m->end = m->position + 2 + m->length;
    return 0;
}
