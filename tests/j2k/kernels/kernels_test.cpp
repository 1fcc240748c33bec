/*
 * Holds the plain, SSE2 and AVX2 sets of row kernels to one another and to the arithmetic they
 * stand for. AvailableSets gathers the sets that can be had, the plain one first, and the first
 * test takes that one as the reference for exact equality. Further tests compare lifting and
 * colour steps with real-valued factors or integer formulas, with a tolerance where rounding
 * enters. The last two check how the processor's features, and a cap on them, decide the active
 * set.
 */
#include "j2k/kernels/features.h"
#include "j2k/kernels/kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <thread>
#include <vector>

namespace {

using Row16 = std::vector<i16>;
using Row32 = std::vector<i32>;

// A set for which J2kKernelSet gives null is left out. The plain set has to come first, since
// callers take sets[0] as the reference.
std::vector<const J2kKernels*> AvailableSets() {
    std::vector<const J2kKernels*> sets;
    for (u32 set : {kJ2kKernelsPlain, kJ2kKernelsSse2, kJ2kKernelsAvx2})
        if (const J2kKernels* k = J2kKernelSet(set)) sets.push_back(k);
    return sets;
}

// Random samples with the extremes mixed in, so that saturation is reached.
Row16 RandomRow16(std::mt19937& rng, u32 n, i32 range) {
    // pick is even over 0 to 9, so about three samples in ten are 32767, -32767 or -32768.
    std::uniform_int_distribution<i32> value(-range, range), pick(0, 9);
    Row16 row(n);
    for (i16& v : row) {
        const i32 p = pick(rng);
        v = i16(p == 0 ? 32767 : p == 1 ? -32767 : p == 2 ? -32768 : value(rng));
    }
    return row;
}

Row32 RandomRow32(std::mt19937& rng, u32 n) {
    std::uniform_int_distribution<i32> value(-(1 << 24), 1 << 24), pick(0, 9);
    Row32 row(n);
    for (i32& v : row) {
        const i32 p = pick(rng);
        v = p == 0 ? 0x7FFFFFFF : p == 1 ? i32(0x80000000u) : value(rng);
    }
    return row;
}

using Lift16Of = J2kLift16 J2kKernels::*;
using Colour16Of = J2kColour16 J2kKernels::*;

TEST(J2kKernels, EverySetGivesThePlainSetsRowsForLengthsOneTo67) {
    const auto sets = AvailableSets();
    ASSERT_GE(sets.size(), 1u);
    std::mt19937 rng(26);
    const Lift16Of lifts[] = {&J2kKernels::delta, &J2kKernels::gamma,    &J2kKernels::beta,
                              &J2kKernels::alpha, &J2kKernels::update53, &J2kKernels::predict53};
    const Colour16Of colours[] = {&J2kKernels::ict, &J2kKernels::rct};
    // An AVX2 register holds 16 samples of 16 bits or 8 of 32, so these lengths run through every
    // remainder; 67 is four registers of 16 and 3 left over.
    for (u32 n = 1; n <= 67; ++n) {
        // The small range keeps most sums ordinary; the large one takes many past the 16-bit
        // limits.
        for (i32 range : {300, 32767}) {
            const Row16 a = RandomRow16(rng, n, range), b = RandomRow16(rng, n, range),
                        o = RandomRow16(rng, n, range);
            for (Lift16Of lift : lifts) {
                // A lifting step reads a and b and updates the third row in place, so each set
                // must start from a fresh copy of o.
                Row16 expected = o;
                (sets[0]->*lift)(a.data(), b.data(), expected.data(), n);
                for (const J2kKernels* set : sets) {
                    Row16 got = o;
                    (set->*lift)(a.data(), b.data(), got.data(), n);
                    ASSERT_EQ(got, expected) << "n " << n;
                }
            }
            for (Colour16Of colour : colours) {
                // The colour transforms replace all three rows, so all three are copied for each
                // set.
                Row16 e0 = a, e1 = b, e2 = o;
                (sets[0]->*colour)(e0.data(), e1.data(), e2.data(), n);
                for (const J2kKernels* set : sets) {
                    Row16 g0 = a, g1 = b, g2 = o;
                    (set->*colour)(g0.data(), g1.data(), g2.data(), n);
                    ASSERT_EQ(g0, e0);
                    ASSERT_EQ(g1, e1);
                    ASSERT_EQ(g2, e2);
                }
            }
        }
        const Row32 a = RandomRow32(rng, n), b = RandomRow32(rng, n), o = RandomRow32(rng, n);
        for (J2kLift32 J2kKernels::*lift :
             {&J2kKernels::update53Wide, &J2kKernels::predict53Wide, &J2kKernels::delta32,
              &J2kKernels::gamma32, &J2kKernels::beta32, &J2kKernels::alpha32}) {
            Row32 expected = o;
            (sets[0]->*lift)(a.data(), b.data(), expected.data(), n);
            for (const J2kKernels* set : sets) {
                Row32 got = o;
                (set->*lift)(a.data(), b.data(), got.data(), n);
                ASSERT_EQ(got, expected);
            }
        }
        for (J2kColour32 J2kKernels::*colour : {&J2kKernels::rctWide, &J2kKernels::ictWide}) {
            Row32 e0 = a, e1 = b, e2 = o;
            (sets[0]->*colour)(e0.data(), e1.data(), e2.data(), n);
            for (const J2kKernels* set : sets) {
                Row32 g0 = a, g1 = b, g2 = o;
                (set->*colour)(g0.data(), g1.data(), g2.data(), n);
                ASSERT_EQ(g0, e0);
                ASSERT_EQ(g1, e1);
                ASSERT_EQ(g2, e2);
            }
        }
    }
}

// The wide 9/7 steps and ICT are the real-valued steps rounded once (the factors are within
// 2^-31 of the coefficients), for both signs and samples as large as 16-bit images give.
TEST(J2kKernels, WideStepsAndIctFollowTheCoefficientsRoundedOnce) {
    struct Case {
        J2kLift32 J2kKernels::*lift;
        double update;
    };
    const Case cases[] = {{&J2kKernels::delta32, -0.443506852},
                          {&J2kKernels::gamma32, -0.882911075},
                          {&J2kKernels::beta32, 0.052980118},
                          {&J2kKernels::alpha32, 1.586134342}};
    std::mt19937 rng(97);
    // Samples up to 2^28 keep the results within 32 bits: a sum of 2^29 times 1.586, plus 2^28, is
    // about 1.12e9, below 2^31.
    std::uniform_int_distribution<i32> value(-(1 << 28), 1 << 28);
    for (const J2kKernels* set : AvailableSets()) {
        for (const Case& c : cases) {
            Row32 a(67), b(67), out(67);
            for (u32 i = 0; i < 67; ++i)
                a[i] = value(rng), b[i] = value(rng), out[i] = value(rng);
            Row32 got = out;
            (set->*c.lift)(a.data(), b.data(), got.data(), 67);
            for (u32 i = 0; i < 67; ++i) {
                const double sum = double(a[i]) + b[i];
                // Half a unit allows for the one rounding, and the sum times 2^-30 for the inexact
                // factor: at the largest sum, 2^29, that is another 0.5.
                EXPECT_NEAR(got[i], out[i] + c.update * sum, 0.5 + std::fabs(sum) * 0x1p-30) << i;
            }
        }
        Row32 y(67), cb(67), cr(67);
        for (u32 i = 0; i < 67; ++i)
            y[i] = value(rng), cb[i] = value(rng), cr[i] = value(rng);
        Row32 r = y, g = cb, bl = cr;
        set->ictWide(r.data(), g.data(), bl.data(), 67);
        for (u32 i = 0; i < 67; ++i) {
            // Green adds two chroma products, so the slack counts both magnitudes; at 2^28 each it
            // comes to 1.5.
            const double slack = 1.0 + (std::fabs(double(cb[i])) + std::fabs(double(cr[i]))) * 0x1p-30;
            EXPECT_NEAR(r[i], y[i] + 1.402 * cr[i], slack);
            EXPECT_NEAR(g[i], y[i] - 0.34413 * cb[i] - 0.71414 * cr[i], slack);
            EXPECT_NEAR(bl[i], y[i] + 1.772 * cb[i], slack);
        }
    }
}

// Away from saturation each step is the real-valued lifting step rounded once (beta:
// rounded at 2^-19 of the product; the 16-bit coefficients add up to 0.1 at these sums); the 5/3
// steps are the standard's integer steps.
TEST(J2kKernels, StepsFollowTheFilterCoefficients) {
    struct Case {
        Lift16Of lift;
        double update; // out += update * (a + b), to within `slack`
        double slack;
    };
    const Case cases[] = {
        {&J2kKernels::delta, -0.443506852, 0.6},
        {&J2kKernels::gamma, -0.882911075, 0.6},
        {&J2kKernels::beta, 0.052980118, 0.6},
        {&J2kKernels::alpha, 1.586134342, 0.6},
    };
    std::mt19937 rng(7);
    for (const J2kKernels* set : AvailableSets()) {
        for (const Case& c : cases) {
            const Row16 a = RandomRow16(rng, 67, 6000), b = RandomRow16(rng, 67, 6000);
            Row16 out(67);
            for (u32 i = 0; i < 67; ++i)
                out[i] = i16(i * 37 % 2000 - 1000);
            Row16 got = out;
            (set->*c.lift)(a.data(), b.data(), got.data(), 67);
            for (u32 i = 0; i < 67; ++i) {
                const double sum = double(a[i]) + b[i];
                // Two ordinary samples add up to 12000 at most, and 12000 * 1.586 + 1000 is about
                // 20000, clear of saturation. An extreme beside an ordinary sample is skipped, but
                // 32767 with -32768 adds up to -1 and is checked.
                if (std::fabs(sum) > 12000) continue; // saturated inputs
                EXPECT_NEAR(got[i], out[i] + c.update * sum, c.slack) << i;
            }
        }
        const i16 a[] = {5, -5, 7, 100, -3}, b[] = {6, -6, -7, 1, 0};
        i16 update[] = {0, 0, 0, 0, 0}, predict[] = {0, 0, 0, 0, 0};
        set->update53(a, b, update, 5);
        set->predict53(a, b, predict, 5);
        for (u32 i = 0; i < 5; ++i) {
            const i32 s = a[i] + b[i];
            // The shifts round towards minus infinity, which the negative sums check: for -5 and
            // -6, (-11 + 2) >> 2 is -3, so the update is 3, and -11 >> 1 is -6, not -5.
            EXPECT_EQ(update[i], -((s + 2) >> 2));
            EXPECT_EQ(predict[i], s >> 1);
        }
    }
}

TEST(J2kKernels, ColourTransformsOnKnownSamples) {
    for (const J2kKernels* set : AvailableSets()) {
        // An RCT pixel whose chroma is zero is grey.
        i16 y0[] = {100, -128}, y1[] = {0, 0}, y2[] = {0, 0};
        set->rct(y0, y1, y2, 2);
        EXPECT_EQ(y0[0], 100);
        EXPECT_EQ(y1[0], 100);
        EXPECT_EQ(y2[0], 100);
        EXPECT_EQ(y1[1], -128);
        i32 w0[] = {70000}, w1[] = {-8}, w2[] = {20};
        set->rctWide(w0, w1, w2, 1);
        // 12 >> 2 is 3, so green is 69997, red 20 more and blue 8 less. The second row supplies
        // blue's difference and the third red's. These values do not fit 16 bits.
        const i32 g = 70000 - ((-8 + 20) >> 2);
        EXPECT_EQ(w1[0], g);
        EXPECT_EQ(w0[0], 20 + g);
        EXPECT_EQ(w2[0], -8 + g);
        // ICT against the real-valued factors, and saturation at the 16-bit limits.
        i16 y[] = {1000, 32000, -1000}, cb[] = {-300, 2000, 0}, cr[] = {250, 2000, -200};
        // In the second pixel 32000 + 1.402 * 2000 = 34804 and 32000 + 1.772 * 2000 = 35544 both
        // pass 32767 and must stop there rather than wrap.
        set->ict(y, cb, cr, 3);
        EXPECT_NEAR(y[0], 1000 + 1.402 * 250, 1.0);
        EXPECT_NEAR(cb[0], 1000 - 0.34413 * -300 - 0.71414 * 250, 1.5);
        EXPECT_NEAR(cr[0], 1000 + 1.772 * -300, 1.0);
        EXPECT_EQ(y[1], 32767);
        EXPECT_EQ(cr[1], 32767);
        EXPECT_NEAR(y[2], -1000 + 1.402 * -200, 1.0);
    }
}

TEST(J2kKernels, TheCapChoosesTheSet) {
    const u32 features = J2kFeatureWord();
    J2kCapFeatures(0);
    EXPECT_EQ(J2kActiveKernels(), J2kKernelSet(kJ2kKernelsPlain));
    // Each cap replaces the one before: after a cap of 0, this one has to bring SSE2 back where
    // the processor has it.
    J2kCapFeatures(~kJ2kFeatureAvx2);
    EXPECT_EQ(J2kActiveKernels(), (features & kJ2kFeatureSse2) ? J2kKernelSet(kJ2kKernelsSse2)
                                                               : J2kKernelSet(kJ2kKernelsPlain));
    // The cap outlasts the call, so it is lifted here before other code asks for the active set.
    J2kCapFeatures(~0u);
    if (features & kJ2kFeatureAvx2) {
        EXPECT_EQ(J2kActiveKernels(), J2kKernelSet(kJ2kKernelsAvx2));
    }
    EXPECT_EQ(J2kUsableFeatures(), features);
}

TEST(J2kKernels, TheFeatureWordIsReadOnceForAllThreads) {
    // Sized before the threads start, so each thread writes its own element without a lock. i is
    // captured by value because the loop goes on changing it, and the joins must come before the
    // comparison.
    std::vector<u32> words(8);
    std::vector<std::thread> threads;
    for (u32 i = 0; i < 8; ++i)
        threads.emplace_back([&words, i] { words[i] = J2kFeatureWord(); });
    for (std::thread& t : threads)
        t.join();
    for (u32 w : words)
        EXPECT_EQ(w, words[0]);
#if defined(__x86_64__)
    EXPECT_TRUE(words[0] & kJ2kFeatureSse2); // every x86-64 processor has it
#endif
}

} // namespace
