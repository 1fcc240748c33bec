/*
 * Walks the main header marker by marker: SOC and SIZ must come first, then each segment goes to
 * its reader until the first SOT. Coding and quantisation values land in the image's default tile
 * and components, at the main header's setting levels. Checks that involve several segments wait
 * until the loop ends, because those segments may come in any order.
 */
#include "j2k/codestream/main_header.h"

#include "j2k/codestream/header_walk.h"
#include "j2k/codestream/marker_segments.h"

namespace {

i32 ReadSegment(J2kCsCursor* c, J2kImage* image, const J2kMarker& m) {
    J2kSegmentTarget target{&image->defaults, image->defaultComponents, 1};
    switch (m.code) {
    case kJ2kSIZ: return 0;  // only the first is read
    case kJ2kCOD:
        image->sawCod = 1;
        return J2kReadCod(c, image, m.length, target);
    case kJ2kCOC: return J2kReadCoc(c, image, m.length, target);
    case kJ2kQCD:
        image->sawQcd = 1;
        return J2kReadQcd(c, image, m.length, target);
    case kJ2kQCC: return J2kReadQcc(c, image, m.length, target);
    case kJ2kRGN: return J2kReadRgn(c, image, m.length, target);
    case kJ2kPOC: return J2kReadPoc(c, image, m.length, &image->mainPoc);
    case kJ2kTLM: return J2kReadTlm(c, image, m.length);
    case kJ2kPPM: return J2kReadPackedHeaders(c, image, m.length, 7, &image->ppm);
    case kJ2kCOM: return J2kReadCom(c, image, m.length, &image->comments);
    case kJ2kPLM: return 0;
    // None of these may stand between SIZ and the first SOT, so meeting one ends the read.
    case kJ2kPLT: case kJ2kPPT: case kJ2kSOP: case kJ2kSOD: case kJ2kEOC: case kJ2kSOC:
    case kJ2kEPH:
        return -19;
    default: return 0;  // skipped by its length
    }
}

} // namespace

i32 J2kReadMainHeader(J2kImage* image, const J2kCsInput* input, u64 start, u64* firstSot) {
    J2kCsCursor c;
    J2kCsCursorInit(&c, input, start);
    J2kMarker m;
    if (i32 r = J2kNextMarker(&c, &m)) return r;
    if (m.code != kJ2kSOC) return -19;
    if (i32 r = J2kNextMarker(&c, &m)) return r;
    if (m.code != kJ2kSIZ) return -19;
    // SIZ has to be read before the rest, because the later readers use csiz to choose the width
    // of component indices and to bound them.
    if (i32 r = J2kReadSiz(&c, image, m.length)) return r;
    for (;;) {
        // Continuing from the recorded end, not from where the reader stopped, lets readers leave
        // a segment unread or partly read.
        c.position = m.end;
        if (i32 r = J2kNextMarker(&c, &m)) return r;
        if (m.code == kJ2kSOT) break;
        if (i32 r = ReadSegment(&c, image, m)) return r;
    }
    if (!image->sawCod || !image->sawQcd) return -19;
    if (i32 r = J2kCheckStepSizes(image, image->defaultComponents)) return r;
    if (i32 r = J2kOrderTilePartIndex(image)) return r;
    image->mct = image->defaults.mct;
    // A COC can give one component more levels than the COD gave the others, so all are scanned:
    // 5, 3 and 6 give 6.
    u8 levels = 0;
    for (u32 i = 0; i < image->csiz; ++i)
        if (image->defaultComponents[i].coding.levels > levels)
            levels = image->defaultComponents[i].coding.levels;
    image->maxLevels = levels;
    *firstSot = m.position;
    return 0;
}
