/*
 * Builds the portable kernel table by running the one-lane functions over whole rows. It needs no
 * processor feature, which makes it the fallback when no vector set can be used.
 */
#include "j2k/kernels/kernel_sets.h"
#include "j2k/kernels/lane_ops.h"

namespace {

// The step is a template argument, so each table entry is its own loop and the step can be inlined
// instead of called through a pointer per sample.
template <i16 (*Step)(i16, i16, i16)> void Lift16(const i16* a, const i16* b, i16* out, u32 n) {
    for (u32 i = 0; i < n; ++i)
        out[i] = Step(a[i], b[i], out[i]);
}

template <i32 (*Step)(i32, i32, i32)> void Lift32(const i32* a, const i32* b, i32* out, u32 n) {
    for (u32 i = 0; i < n; ++i)
        out[i] = Step(a[i], b[i], out[i]);
}

// Works in place: the lane function reads all three samples before it writes one.
void Ict(i16* c0, i16* c1, i16* c2, u32 n) {
    for (u32 i = 0; i < n; ++i)
        j2k_lane::Ict(c0 + i, c1 + i, c2 + i);
}
void IctWide(i32* c0, i32* c1, i32* c2, u32 n) {
    for (u32 i = 0; i < n; ++i)
        j2k_lane::IctWide(c0 + i, c1 + i, c2 + i);
}
void Rct(i16* c0, i16* c1, i16* c2, u32 n) {
    for (u32 i = 0; i < n; ++i)
        j2k_lane::Rct(c0 + i, c1 + i, c2 + i);
}
void RctWide(i32* c0, i32* c1, i32* c2, u32 n) {
    for (u32 i = 0; i < n; ++i)
        j2k_lane::RctWide(c0 + i, c1 + i, c2 + i);
}

} // namespace

// Filled by position, so the entries must follow the member order of J2kKernels.
const J2kKernels kJ2kPlainKernels = {
    Lift16<j2k_lane::Delta>,
    Lift16<j2k_lane::Gamma>,
    Lift16<j2k_lane::Beta>,
    Lift16<j2k_lane::Alpha>,
    Lift16<j2k_lane::Update53>,
    Lift16<j2k_lane::Predict53>,
    Lift32<j2k_lane::Update53Wide>,
    Lift32<j2k_lane::Predict53Wide>,
    Lift32<j2k_lane::Delta32>,
    Lift32<j2k_lane::Gamma32>,
    Lift32<j2k_lane::Beta32>,
    Lift32<j2k_lane::Alpha32>,
    Ict,
    Rct,
    IctWide,
    RctWide,
};
