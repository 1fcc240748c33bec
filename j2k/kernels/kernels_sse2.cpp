/*
 * Supplies the 128-bit operations from which VectorKernels builds the SSE2 table, or a null table
 * when the compiler does not target SSE2. The operations must keep the meaning of their AVX2
 * namesakes, because the same templates are compiled over both.
 */
#include "j2k/kernels/kernel_sets.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include "j2k/kernels/vector_kernels.h"

namespace {

struct Sse2 {
    using Word = __m128i;
    static constexpr u32 kLanes16 = 8, kLanes32 = 4;
    template <typename T> static Word Load(const T* p) {
        return _mm_loadu_si128(reinterpret_cast<const Word*>(p));
    }
    template <typename T> static void Store(T* p, Word v) {
        _mm_storeu_si128(reinterpret_cast<Word*>(p), v);
    }
    static Word Set16(i16 v) { return _mm_set1_epi16(v); }
    static Word Set32(i32 v) { return _mm_set1_epi32(v); }
    // Adds and Subs saturate at the 16-bit limits, whereas Add16 wraps and suits only sums known
    // to fit.
    static Word Adds(Word a, Word b) { return _mm_adds_epi16(a, b); }
    static Word Subs(Word a, Word b) { return _mm_subs_epi16(a, b); }
    static Word Add16(Word a, Word b) { return _mm_add_epi16(a, b); }
    static Word MulHi(Word a, Word b) { return _mm_mulhi_epi16(a, b); }
    static Word MulLo(Word a, Word b) { return _mm_mullo_epi16(a, b); }
    // A logical shift: by 15 it leaves just the top bit, 0 or 1, which is the rounding bit Rnd
    // adds.
    static Word Srl16(Word a, int n) { return _mm_srli_epi16(a, n); }
    static Word Sra16(Word a, int n) { return _mm_srai_epi16(a, n); }
    static Word Add32(Word a, Word b) { return _mm_add_epi32(a, b); }
    static Word Sub32(Word a, Word b) { return _mm_sub_epi32(a, b); }
    static Word Sra32(Word a, int n) { return _mm_srai_epi32(a, n); }
    // rnd32 (kernels.h): the unsigned 32 x 32 -> 64-bit products of the even and the odd
    // lanes, rounded and shifted, their low halves put together; a negative sample read
    // as unsigned adds c * 2^32 to the product, c * 2^2 after the shift, taken back.
    static Word Rnd32(Word s, i32 c) {
        // SSE2 has only an unsigned widening 32-bit multiply, hence the correction for negative
        // samples at the end.
        const Word cv = _mm_set1_epi32(c);
        const Word half = _mm_set1_epi64x(i64(1) << (j2k_lane::kWideShift - 1));
        // The sum stays below 2^64 (a 32-bit value times a factor under 2^31, plus 2^29), so no
        // carry is lost before the shift.
        const Word even = _mm_srli_epi64(_mm_add_epi64(_mm_mul_epu32(s, cv), half), j2k_lane::kWideShift);
        const Word odd = _mm_srli_epi64(_mm_add_epi64(_mm_mul_epu32(_mm_srli_epi64(s, 32), cv), half), j2k_lane::kWideShift);
        const Word r = _mm_or_si128(_mm_and_si128(even, _mm_set1_epi64x(0xFFFFFFFFll)), _mm_slli_epi64(odd, 32));
        // The sign shift makes a mask of all ones for negative samples and zero for the rest, so
        // only the negative ones are corrected.
        return _mm_sub_epi32(r, _mm_and_si128(_mm_srai_epi32(s, 31), _mm_set1_epi32(i32(u32(c) << (32 - j2k_lane::kWideShift)))));
    }
};

} // namespace

const J2kKernels* J2kSse2Kernels() {
    return &VectorKernels<Sse2>::kSet;
}

#else

// Null makes J2kActiveKernels move on to the plain set.
const J2kKernels* J2kSse2Kernels() {
    return nullptr;
}

#endif
