/*
 * Supplies the 256-bit operations from which VectorKernels builds the AVX2 table, or a null table
 * when the file is compiled without AVX2.
 */
#include "j2k/kernels/kernel_sets.h"

#if defined(__AVX2__)
#include <immintrin.h>

#include "j2k/kernels/vector_kernels.h"

namespace {

// Being in an unnamed namespace, this type gives VectorKernels<Avx2> internal linkage, so its AVX2
// code cannot be merged with another file's.
struct Avx2 {
    using Word = __m256i;
    static constexpr u32 kLanes16 = 16, kLanes32 = 8;
    template <typename T> static Word Load(const T* p) {
        // The unaligned forms are used, so rows may start at any sample.
        return _mm256_loadu_si256(reinterpret_cast<const Word*>(p));
    }
    template <typename T> static void Store(T* p, Word v) {
        _mm256_storeu_si256(reinterpret_cast<Word*>(p), v);
    }
    static Word Set16(i16 v) { return _mm256_set1_epi16(v); }
    static Word Set32(i32 v) { return _mm256_set1_epi32(v); }
    static Word Adds(Word a, Word b) { return _mm256_adds_epi16(a, b); }
    static Word Subs(Word a, Word b) { return _mm256_subs_epi16(a, b); }
    static Word Add16(Word a, Word b) { return _mm256_add_epi16(a, b); }
    static Word MulHi(Word a, Word b) { return _mm256_mulhi_epi16(a, b); }
    static Word MulLo(Word a, Word b) { return _mm256_mullo_epi16(a, b); }
    static Word Srl16(Word a, int n) { return _mm256_srli_epi16(a, n); }
    static Word Sra16(Word a, int n) { return _mm256_srai_epi16(a, n); }
    static Word Add32(Word a, Word b) { return _mm256_add_epi32(a, b); }
    static Word Sub32(Word a, Word b) { return _mm256_sub_epi32(a, b); }
    static Word Sra32(Word a, int n) { return _mm256_srai_epi32(a, n); }
    // rnd32 (kernels.h): the unsigned 32 x 32 -> 64-bit products of the even and the odd
    // lanes, rounded and shifted, their low halves put together; a negative sample read
    // as unsigned adds c * 2^32 to the product, c * 2^2 after the shift, taken back.
    static Word Rnd32(Word s, i32 c) {
        // `c` must not be negative, since the multiply reads it as unsigned.
        const Word cv = _mm256_set1_epi32(c);
        const Word half = _mm256_set1_epi64x(i64(1) << (j2k_lane::kWideShift - 1));
        const Word even = _mm256_srli_epi64(_mm256_add_epi64(_mm256_mul_epu32(s, cv), half), j2k_lane::kWideShift);
        // The multiply reads only the low half of each 64-bit lane, so the odd samples are first
        // moved down.
        const Word odd = _mm256_srli_epi64(_mm256_add_epi64(_mm256_mul_epu32(_mm256_srli_epi64(s, 32), cv), half), j2k_lane::kWideShift);
        const Word r = _mm256_or_si256(_mm256_and_si256(even, _mm256_set1_epi64x(0xFFFFFFFFll)), _mm256_slli_epi64(odd, 32));
        // With s = -2 and c = 2^29 (a factor of 0.5) the unsigned path gives 2^31 - 1; taking back
        // c * 4 = 2^31 leaves -1.
        return _mm256_sub_epi32(r, _mm256_and_si256(_mm256_srai_epi32(s, 31), _mm256_set1_epi32(i32(u32(c) << (32 - j2k_lane::kWideShift)))));
    }
};

} // namespace

// Does not test the processor: the callers in kernel_set.cpp check the feature word first, as
// running these kernels without AVX2 would fault.
const J2kKernels* J2kAvx2Kernels() {
    return &VectorKernels<Avx2>::kSet;
}

#else

const J2kKernels* J2kAvx2Kernels() {
    return nullptr;
}

#endif
