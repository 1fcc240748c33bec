// COD and COC: coding style of a tile or a tile-component.
#include "j2k/codestream/marker_segments.h"

namespace {

// SPcod / SPcoc: levels, code-block size and style, transform, and the precinct sizes
// when `withPrecincts`. `fixed` is the segment's length without the precinct bytes.
i32 ReadCodingValues(J2kCsCursor* c, u32 length, u32 fixed, bool withPrecincts,
                     J2kCodingValues* v) {
    u32 levels, xcb, ycb, style, transform;
    if (i32 r = J2kCsReadU8(c, &levels)) return r;
    if (i32 r = J2kCsReadU8(c, &xcb)) return r;
    if (i32 r = J2kCsReadU8(c, &ycb)) return r;
    if (i32 r = J2kCsReadU8(c, &style)) return r;
    if (i32 r = J2kCsReadU8(c, &transform)) return r;
    // The precinct list has one byte per resolution, which is one more than the levels. A COD
    // segment with 5 levels must be 12 + 6 = 18 long, or 12 without the list.
    if (length != (withPrecincts ? fixed + levels + 1 : fixed)) return -19;
    if (levels > kJ2kMaxLevels) return -19;
    // The stored exponents are 2 too small: 4 and 4 mean a 64 x 64 block. The sum limit of 8
    // therefore caps a block at 4096 samples.
    if (xcb > 8 || ycb > 8 || xcb + ycb > 8) return -19;
    if (style >= 64 || transform > 1) return -19;
    v->levels = u8(levels);
    v->blockWidthExp = u8(xcb + 2);
    v->blockHeightExp = u8(ycb + 2);
    v->style = u8(style);
    v->reversible = u8(transform);
    // Every slot gets the marker first, so resolutions above `levels`, or all of them without a
    // list, do not keep stale sizes.
    for (u32 r = 0; r <= kJ2kMaxLevels; ++r) v->precincts[r] = kJ2kNoPrecinctSizes;
    if (withPrecincts) {
        for (u32 r = 0; r <= levels; ++r) {
            u32 pp;
            if (i32 e = J2kCsReadU8(c, &pp)) return e;
            // Precincts of one sample would divide nothing above the lowest resolution.
            if (r > 0 && ((pp & 0x0F) == 0 || (pp >> 4) == 0)) return -19;
            v->precincts[r] = u8(pp);
        }
    }
    return 0;
}

void Apply(J2kTileComponent* component, const J2kCodingValues& v, u8 level) {
    // A value from a higher level stays, while one from the same level is replaced by the newer
    // segment.
    if (component->coding.setBy > level) return;
    component->coding = v;
    // Must follow the copy, which overwrites setBy with the zero from the parsed values.
    component->coding.setBy = level;
}

} // namespace

i32 J2kReadCod(J2kCsCursor* c, J2kImage* image, u32 length, const J2kSegmentTarget& target) {
    // The smallest COD: 2 length bytes, 5 for style, order, layers and component transform, and 5
    // coding values.
    if (length < 12) return -19;
    u32 scod, order, layers, mct;
    if (i32 r = J2kCsReadU8(c, &scod)) return r;
    if (i32 r = J2kCsReadU8(c, &order)) return r;
    if (i32 r = J2kCsReadU16(c, &layers)) return r;
    if (i32 r = J2kCsReadU8(c, &mct)) return r;
    if (order > 4 || layers == 0 || mct > 1) return -19;
    J2kCodingValues v{};
    if (i32 r = ReadCodingValues(c, length, 12, scod & 1, &v)) return r;

    J2kTile* tile = target.tile;
    // The tile-wide fields have their own setBy, apart from those of the components, so a COC does
    // not stop a later COD from updating them.
    if (tile->setBy <= target.level) {
        tile->setBy = target.level;
        tile->progression = u8(order);
        tile->layers = u16(layers);
        tile->mct = u8(mct);
        tile->sop = u8((scod >> 1) & 1);
        tile->eph = u8((scod >> 2) & 1);
    }
    // The same values are offered to every component; Apply leaves out those already set from a
    // higher level.
    for (u32 i = 0; i < image->csiz; ++i) Apply(&target.components[i], v, target.level);
    return 0;
}

i32 J2kReadCoc(J2kCsCursor* c, J2kImage* image, u32 length, const J2kSegmentTarget& target) {
    // The component index takes one byte up to 256 components and two from 257 on, so the fixed
    // length is 9 or 10.
    u32 indexBytes = image->csiz < 257 ? 1 : 2;
    u32 fixed = 8 + indexBytes;
    if (length < fixed) return -19;
    u32 component, scoc;
    if (i32 r = J2kCsReadU8or16(c, indexBytes, &component)) return r;
    if (i32 r = J2kCsReadU8(c, &scoc)) return r;
    J2kCodingValues v{};
    if (i32 r = ReadCodingValues(c, length, fixed, scoc & 1, &v)) return r;
    // The index comes from the file and must be checked before it selects an element of
    // target.components.
    if (component >= image->csiz) return -19;
    // Ranking one above a COD of the same target makes the order of the two irrelevant: at level 0
    // this stores 1, and a later COD at 0 is turned away by Apply.
    Apply(&target.components[component], v, u8(target.level + 1));
    return 0;
}
