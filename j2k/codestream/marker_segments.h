// Readers of the marker segments shared by the main and the tile-part headers. Each
// reads the segment whose length field has been read (the cursor stands on the first
// byte behind it, `length` is the value of that field and the whole segment is known to
// be in the input) and returns 0 or a result code.
#pragma once

#include "j2k/codestream/cs_cursor.h"
#include "j2k/codestream/image_record.h"

enum : u32 {
    kJ2kSOC = 0xFF4F, kJ2kSIZ = 0xFF51, kJ2kCOD = 0xFF52, kJ2kCOC = 0xFF53, kJ2kTLM = 0xFF55,
    kJ2kPLM = 0xFF57, kJ2kPLT = 0xFF58, kJ2kQCD = 0xFF5C, kJ2kQCC = 0xFF5D, kJ2kRGN = 0xFF5E,
    kJ2kPOC = 0xFF5F, kJ2kPPM = 0xFF60, kJ2kPPT = 0xFF61, kJ2kCOM = 0xFF64, kJ2kSOT = 0xFF90,
    kJ2kSOP = 0xFF91, kJ2kEPH = 0xFF92, kJ2kSOD = 0xFF93, kJ2kEOC = 0xFFD9,
};

// Where a segment's values go: the main header's defaults or one tile, and the setting
// levels of its COD/QCD (level) and COC/QCC (level + 1).
struct J2kSegmentTarget {
    J2kTile* tile;
    J2kTileComponent* components;
    u8 level;  // 1 main header, 3 tile-part header
};

i32 J2kReadSiz(J2kCsCursor* cursor, J2kImage* image, u32 length);
i32 J2kReadCod(J2kCsCursor* cursor, J2kImage* image, u32 length, const J2kSegmentTarget& target);
i32 J2kReadCoc(J2kCsCursor* cursor, J2kImage* image, u32 length, const J2kSegmentTarget& target);
i32 J2kReadQcd(J2kCsCursor* cursor, J2kImage* image, u32 length, const J2kSegmentTarget& target);
i32 J2kReadQcc(J2kCsCursor* cursor, J2kImage* image, u32 length, const J2kSegmentTarget& target);
i32 J2kReadRgn(J2kCsCursor* cursor, J2kImage* image, u32 length, const J2kSegmentTarget& target);
i32 J2kReadPoc(J2kCsCursor* cursor, J2kImage* image, u32 length, J2kCsList* records);
i32 J2kReadTlm(J2kCsCursor* cursor, J2kImage* image, u32 length);
// PPM (main header, into image->ppm) and PPT (into a tile's list).
i32 J2kReadPackedHeaders(J2kCsCursor* cursor, J2kImage* image, u32 length, u32 minimum,
                         J2kCsList* segments);
// COM: `comments` may be null (tile-part headers only check the segment).
i32 J2kReadCom(J2kCsCursor* cursor, J2kImage* image, u32 length, J2kCsList* comments);

// Every tile-component of `components` has a step size for each of its sub-bands; -19
// otherwise.
i32 J2kCheckStepSizes(const J2kImage* image, const J2kTileComponent* components);
// Puts the TLM entries in Ztlm order (segments may come in any order); -1 on memory.
i32 J2kOrderTilePartIndex(J2kImage* image);
