// QCD and QCC: quantisation of a tile or a tile-component. The step sizes are checked
// against the decomposition levels only once a header is complete, because a QCD may
// come before the COD whose levels it serves and a tile's COD may change them.
#include "j2k/codestream/marker_segments.h"

namespace {

// Sqcd and SPqcd from the cursor on; `length` counts only these bytes.
i32 ReadQuantValues(J2kCsCursor* c, u32 length, J2kQuantValues* q) {
    u32 sq;
    if (i32 r = J2kCsReadU8(c, &sq)) return r;
    u32 style = sq & 0x1F;
    u32 payload = length - 1;
    u32 steps;
    if (style == 0) {
        steps = payload;
    } else if (style == 1) {
        if (payload != 2) return -19;
        steps = 1;
    } else if (style == 2) {
        if (payload % 2) return -19;
        steps = payload / 2;
    } else {
        return -19;
    }
    // 3 x levels + 1 sub-bands for some level count up to 32.
    if (steps == 0 || steps > kJ2kMaxSubbands || (steps - 1) % 3) return -19;
    q->style = u8(style);
    q->guardBits = u8(sq >> 5);
    q->stepCount = u8(steps);
    for (u32 i = 0; i < steps; ++i) {
        u32 v;
        if (style == 0) {
            if (i32 r = J2kCsReadU8(c, &v)) return r;
            v = (v >> 3) << 11;
        } else if (i32 r = J2kCsReadU16(c, &v)) {
            return r;
        }
        q->steps[i] = u16(v);
    }
    return 0;
}

void Apply(J2kTileComponent* component, const J2kQuantValues& q, u8 level) {
    if (component->quant.setBy > level) return;
    component->quant = q;
    component->quant.setBy = level;
}

} // namespace

i32 J2kReadQcd(J2kCsCursor* c, J2kImage* image, u32 length, const J2kSegmentTarget& target) {
    if (length < 4) return -19;
    J2kQuantValues q{};
    if (i32 r = ReadQuantValues(c, length - 2, &q)) return r;
    for (u32 i = 0; i < image->csiz; ++i) Apply(&target.components[i], q, target.level);
    return 0;
}

i32 J2kReadQcc(J2kCsCursor* c, J2kImage* image, u32 length, const J2kSegmentTarget& target) {
    if (length < 5 || length > 199) return -19;
    u32 indexBytes = image->csiz < 257 ? 1 : 2;
    if (length < 4 + indexBytes) return -19;
    u32 component;
    if (i32 r = J2kCsReadU8or16(c, indexBytes, &component)) return r;
    if (component >= image->csiz) return -19;
    J2kQuantValues q{};
    if (i32 r = ReadQuantValues(c, length - 2 - indexBytes, &q)) return r;
    Apply(&target.components[component], q, u8(target.level + 1));
    return 0;
}

i32 J2kCheckStepSizes(const J2kImage* image, const J2kTileComponent* components) {
    for (u32 i = 0; i < image->csiz; ++i) {
        const J2kTileComponent& tc = components[i];
        if (tc.quant.setBy == 0) return -19;
        if (tc.quant.style == 1) continue;  // one step size, the others derived from it
        if (tc.quant.stepCount < 3u * tc.coding.levels + 1) return -19;
    }
    return 0;
}
