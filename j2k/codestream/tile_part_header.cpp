/*
 * Parses one tile-part header, from SOT to SOD, into its tile's records. J2kReadTilePartHeader
 * checks the SOT fields, then walks the marker segments and hands each to ReadSegment, which
 * points the shared segment readers at the tile. The tile records must exist beforehand, and the
 * tile's part count and positions change only once the whole header has been accepted.
 */
#include "j2k/codestream/tile_part_header.h"

#include "j2k/codestream/header_walk.h"
#include "j2k/codestream/marker_segments.h"

namespace {

i32 ReadSegment(J2kCsCursor* c, J2kImage* image, J2kTile* tile, const J2kMarker& m) {
    J2kSegmentTarget target{tile, tile->components, 3};
    switch (m.code) {
    case kJ2kCOD: return J2kReadCod(c, image, m.length, target);
    case kJ2kCOC: return J2kReadCoc(c, image, m.length, target);
    case kJ2kQCD: return J2kReadQcd(c, image, m.length, target);
    case kJ2kQCC: return J2kReadQcc(c, image, m.length, target);
    case kJ2kRGN: return J2kReadRgn(c, image, m.length, target);
    case kJ2kPOC: return J2kReadPoc(c, image, m.length, &tile->poc);
    case kJ2kPPT: return J2kReadPackedHeaders(c, image, m.length, 4, &tile->ppt);
    case kJ2kCOM: return J2kReadCom(c, image, m.length, nullptr);
    case kJ2kPLT: return 0;
    // These markers have no place between SOT and SOD, so meeting one ends the read with -19.
    case kJ2kSIZ: case kJ2kTLM: case kJ2kPLM: case kJ2kPPM: case kJ2kSOT: case kJ2kSOP:
    case kJ2kEOC: case kJ2kSOC: case kJ2kEPH:
        return -19;
    default: return 0;  // skipped by its length
    }
}

} // namespace

i32 J2kReadTilePartHeader(J2kImage* image, const J2kCsInput* input, u64 sot, u64* afterSod,
                          u32* tileIndex, u64* tilePartEnd) {
    if (!image->tiles) return -4;
    J2kCsCursor c;
    J2kCsCursorInit(&c, input, sot);
    J2kMarker m;
    if (i32 r = J2kNextMarker(&c, &m)) return r;
    // The length counts itself (2 bytes) and the four fields read below (2 + 4 + 1 + 1).
    if (m.code != kJ2kSOT || m.length != 10) return -19;
    u32 isot, psot, tpsot, tnsot;
    if (i32 r = J2kCsReadU16(&c, &isot)) return r;
    if (i32 r = J2kCsReadU32(&c, &psot)) return r;
    if (i32 r = J2kCsReadU8(&c, &tpsot)) return r;
    if (i32 r = J2kCsReadU8(&c, &tnsot)) return r;
    if (isot >= image->tileCount) return -19;
    if (psot != 0 && psot < 14) return -19;  // SOT and SOD at least
    u64 end = psot ? sot + psot : 0;
    J2kTile* tile = &image->tiles[isot];
    for (;;) {
        // Continuing from m.end, not from where a segment reader stopped, steps over segments that
        // were skipped or not read to their end.
        c.position = m.end;
        if (i32 r = J2kNextMarker(&c, &m)) return r;
        if (end && m.end > end) return -19;  // the header runs past its tile-part
        if (m.code == kJ2kSOD) break;
        if (i32 r = ReadSegment(&c, image, tile, m)) return r;
    }
    // Done after SOD, when no later segment of this header can still change the components.
    if (i32 r = J2kCheckStepSizes(image, tile->components)) return r;
    if (tile->mct) image->mct = 1;
    for (u32 i = 0; i < image->csiz; ++i)
        if (tile->components[i].coding.levels > image->maxLevels)
            image->maxLevels = tile->components[i].coding.levels;
    ++tile->tilePartsRead;
    // These describe the latest tile-part only; the tile's next part overwrites them.
    tile->partPosition = sot;
    tile->partEnd = end;
    tile->nextHeaderPosition = m.end;
    *afterSod = m.end;
    *tileIndex = isot;
    *tilePartEnd = end;
    return 0;
}
