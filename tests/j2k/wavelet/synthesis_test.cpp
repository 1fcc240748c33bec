/*
 * Checks the row-by-row wavelet synthesis by round trip. A floating-point forward transform splits
 * a test image into sub-bands, a call-back source hands their scaled and rounded rows to the
 * synthesis on request, and the rows that come out are compared with the image. Reversible runs
 * must match exactly; irreversible runs must stay within an error limit after the fraction scale
 * is divided out. The source and the synthesis setup have to agree on the sample width, since rows
 * travel as untyped pointers to 16-bit or 32-bit samples.
 */
#include "j2k/wavelet/dequantise.h"
#include "j2k/wavelet/synthesis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <random>
#include <vector>

namespace synthesis_test {

namespace {

using Plane = std::vector<std::vector<double>>; // [row][column]

// Band normalisation of the irreversible filter: after the lifting steps, low samples are divided
// by it and high samples multiplied by it.
constexpr double kK = 1.2301740646362305;
// Forward lifting coefficients (the synthesis undoes them in reverse order).
constexpr double kAlpha = -1.586134342, kBeta = -0.052980118, kGamma = 0.882911075,
                 kDelta = 0.443506852;

// One-dimensional forward transform of x (absolute start `start`), in place, interleaved.
void Forward1d(std::vector<double>& x, u32 start, bool reversible) {
    const i64 n = i64(x.size());
    if (n == 0) return;
    // A lone sample has no neighbour to lift from, and the mirror below would index outside x. It
    // stays as it is at an even position and is doubled at an odd one, on both paths, with no kK
    // scaling.
    if (n == 1) {
        if (start & 1) x[0] *= 2;
        return;
    }
    // Mirrors an index one step past either end without repeating the end sample: with n = 5, -1
    // reads x[1] and 5 reads x[3]. It needs n >= 2.
    auto at = [&](i64 i) { return x[size_t(i < 0 ? -i : (i >= n ? 2 * (n - 1) - i : i))]; };
    // Low or high follows the absolute position, not the index: with start 3 the first sample is
    // high-pass.
    auto isLow = [&](i64 i) { return ((start + u64(i)) & 1) == 0; };
    // One lifting step: changes the samples of one parity from the sum of their two neighbours,
    // which have the other parity and keep their values during the step.
    auto step = [&](bool onLow, auto f) {
        std::vector<double> y = x;
        for (i64 i = 0; i < n; ++i)
            if (isLow(i) == onLow) y[size_t(i)] = f(x[size_t(i)], at(i - 1) + at(i + 1));
        x = y;
    };
    // The low step reads the high samples just computed, so the order matters. floor rounds
    // towards minus infinity for negative sums too: a sum of -3 gives -2, where integer division
    // would give -1.
    if (reversible) {
        step(false, [](double v, double s) { return v - std::floor(s / 2); });
        step(true, [](double v, double s) { return v + std::floor((s + 2) / 4); });
        return;
    }
    // Each step works on the result of the one before, alternating between high and low samples.
    step(false, [](double v, double s) { return v + kAlpha * s; });
    step(true, [](double v, double s) { return v + kBeta * s; });
    step(false, [](double v, double s) { return v + kGamma * s; });
    step(true, [](double v, double s) { return v + kDelta * s; });
    for (i64 i = 0; i < n; ++i)
        x[size_t(i)] *= isLow(i) ? 1 / kK : kK;
}

// Sub-bands of one image; band 0 is the lowest resolution, and each level above adds three.
struct Bands {
    // Rows of each band, numbered as J2kBandRowSource numbers them.
    std::vector<Plane> band;
};

// Forward transform of `image` over bounds b with `levels` levels, down to resolution 0.
Bands Analyse(Plane image, J2kBounds b, u32 levels, bool reversible) {
    Bands out;
    out.band.resize(3 * levels + 1);
    // Runs from the full resolution down. With levels = 0 the loop is skipped and the image itself
    // becomes band 0.
    for (u32 r = levels; r >= 1; --r) {
        const J2kBounds rb = J2kResolutionBounds(b, levels, r);
        const u32 w = rb.x1 - rb.x0, h = rb.y1 - rb.y0;
        // Columns go before rows. The reversible steps round, so the two directions do not commute
        // exactly, and an exact inverse has to undo the rows first.
        for (u32 c = 0; c < w; ++c) {
            std::vector<double> column(h);
            for (u32 y = 0; y < h; ++y)
                column[y] = image[y][c];
            Forward1d(column, rb.y0, reversible);
            for (u32 y = 0; y < h; ++y)
                image[y][c] = column[y];
        }
        for (u32 y = 0; y < h; ++y)
            Forward1d(image[y], rb.x0, reversible);
        // Samples are sorted by the parity of their absolute coordinates. A region one column wide
        // leaves one side with rows of no samples, which are still pushed so that the row count
        // stays right.
        Plane quad[2][2]; // [high down][high across]
        for (u32 y = 0; y < h; ++y) {
            const u32 vy = (rb.y0 + y) & 1;
            std::vector<double> row[2];
            for (u32 x = 0; x < w; ++x)
                row[(rb.x0 + x) & 1].push_back(image[y][x]);
            quad[vy][0].push_back(row[0]);
            quad[vy][1].push_back(row[1]);
        }
        // Resolution r fills bands 3r-2 to 3r: with two levels, r = 2 fills 4, 5 and 6, then r = 1
        // fills 1, 2 and 3.
        out.band[3 * r - 2] = quad[0][1];
        out.band[3 * r - 1] = quad[1][0];
        out.band[3 * r] = quad[1][1];
        // The low-low quarter is the input of the next lower resolution.
        image = quad[0][0];
    }
    out.band[0] = image;
    return out;
}

// Band rows queued for the synthesis, each handed out once and in order within its band. fail
// stays set after a request for a missing row or a wrong row length; rows left over do not set it.
struct Source {
    std::vector<std::deque<std::vector<double>>> rows;
    std::vector<double> scale; // per band
    bool wide;
    bool fail = false;

    // Call-back that writes the next row of a band. An exhausted or unknown band returns an error;
    // a count that differs from the row length only sets fail and copies the shorter of the two.
    static i32 Next(void* context, u32 band, void* samples, u32 count) {
        auto* s = static_cast<Source*>(context);
        if (band >= s->rows.size() || s->rows[band].empty()) {
            s->fail = true;
            return -77;
        }
        // Copied, because pop_front destroys the queued row.
        const std::vector<double> row = s->rows[band].front();
        s->rows[band].pop_front();
        if (row.size() != count) s->fail = true;
        for (u32 i = 0; i < count && i < row.size(); ++i) {
            // Rounding happens here, once per coefficient, after scaling; the analysis itself
            // stays in floating point.
            const double v = std::nearbyint(row[i] * s->scale[band]);
            if (s->wide)
                static_cast<i32*>(samples)[i] = i32(v);
            else
                static_cast<i16*>(samples)[i] = i16(v);
        }
        return 0;
    }
};

void* Allocate(void*, u64 size) {
    return std::malloc(size);
}
void Release(void*, void* block) {
    std::free(block);
}

// The rows keep the fraction scale of the synthesis, so callers of irreversible runs divide it out
// before comparing.
struct Outcome {
    Plane rows;
    bool sourceFailed;
};

// Analyses the image, streams its bands through a synthesis that leaves out the top `skipped`
// levels, and collects the output rows. Samples are fed in multiplied by fractionScale and the
// band's own scale.
Outcome Synthesise(const Plane& image, J2kBounds b, u32 levels, u32 skipped, bool reversible,
                   bool wide, double fractionScale, const J2kKernels* kernels) {
    const Bands bands = Analyse(image, b, levels, reversible);
    Source source;
    source.wide = wide;
    J2kTileComponent component{};
    component.coding.levels = u8(levels);
    component.coding.reversible = reversible;
    component.x0 = b.x0, component.y0 = b.y0, component.x1 = b.x1, component.y1 = b.y1;
    for (u32 i = 0; i < bands.band.size(); ++i) {
        source.rows.emplace_back(bands.band[i].begin(), bands.band[i].end());
        // Inverts the band numbering: band 4 gives r = 2, kind = 1, and band 3 gives r = 1, kind =
        // 3.
        const u32 r = i == 0 ? 0 : (i + 2) / 3, kind = i == 0 ? 0 : (i + 2) % 3 + 1;
        source.scale.push_back(fractionScale *
                               J2kBandScale(component, levels - skipped, {r, kind}));
    }
    // The setup points at the local source, whose queues and scales are filled by now and which
    // outlives the synthesis.
    J2kSynthesisSetup setup{b,
                            levels,
                            skipped,
                            reversible,
                            wide,
                            kernels,
                            {Source::Next, &source},
                            {Allocate, Release, nullptr}};
    J2kSynthesis* synthesis = nullptr;
    EXPECT_EQ(J2kSynthesisCreate(&setup, &synthesis), 0);
    const J2kBounds ob = J2kSynthesisOutputBounds(setup);
    Outcome out{{}, false};
    // The spare element keeps the buffers non-empty even when the output has no columns.
    std::vector<i32> row32(ob.x1 - ob.x0 + 1);
    std::vector<i16> row16(ob.x1 - ob.x0 + 1);
    for (u32 y = ob.y0; y < ob.y1; ++y) {
        EXPECT_EQ(J2kSynthesisNextRow(synthesis, wide ? static_cast<void*>(row32.data())
                                                      : static_cast<void*>(row16.data())),
                  0);
        std::vector<double> row;
        for (u32 x = 0; x < ob.x1 - ob.x0; ++x)
            row.push_back(wide ? row32[x] : row16[x]);
        out.rows.push_back(row);
    }
    // Once the output rows are used up, a further call must report -100.
    EXPECT_EQ(J2kSynthesisNextRow(synthesis, row16.data()), -100);
    J2kSynthesisDestroy(synthesis);
    out.sourceFailed = source.fail;
    return out;
}

// Whole numbers from lo to hi inclusive, held exactly in doubles, so reversible results can be
// compared for equality.
Plane RandomImage(std::mt19937& rng, J2kBounds b, i32 lo, i32 hi) {
    std::uniform_int_distribution<i32> value(lo, hi);
    Plane p(b.y1 - b.y0, std::vector<double>(b.x1 - b.x0));
    for (auto& row : p)
        for (double& v : row)
            v = value(rng);
    return p;
}

// Given as x0, y0, x1, y1. Single samples at even and odd positions, one-column and one-row
// regions and odd origins reach the mirroring and lone-sample cases; with many levels the small
// ones shrink to empty or one-sample resolutions.
const J2kBounds kBoundsTable[] = {
    {0, 0, 1, 1},   {1, 1, 2, 2},   {0, 0, 2, 3},   {3, 5, 4, 13}, {5, 2, 17, 3},
    {0, 0, 16, 16}, {7, 3, 30, 22}, {2, 9, 35, 41}, {1, 0, 64, 7}, {10, 11, 13, 75},
};

TEST(J2kSynthesis, ReversibleRowsGiveBackTheImageExactlyOnBothPaths) {
    std::mt19937 rng(53);
    for (const J2kBounds& b : kBoundsTable) {
        for (u32 levels = 0; levels <= 5; ++levels) {
            for (bool wide : {false, true}) {
                // 100000 does not fit 16 bits, so it exercises the wide path; 2000 leaves the
                // narrow path room for coefficients larger than the samples, such as a lone sample
                // doubled in both directions.
                const i32 range = wide ? 100000 : 2000;
                const Plane image = RandomImage(rng, b, -range, range);
                const Outcome got = Synthesise(image, b, levels, 0, true, wide, 1.0, nullptr);
                EXPECT_FALSE(got.sourceFailed);
                EXPECT_EQ(got.rows, image) << b.x0 << "," << b.y0 << "," << b.x1 << "," << b.y1
                                           << " levels " << levels << " wide " << wide;
            }
        }
    }
}

TEST(J2kSynthesis, SkippedLevelsGiveTheLowerResolution) {
    std::mt19937 rng(54);
    const J2kBounds b{7, 3, 30, 22};
    const Plane image = RandomImage(rng, b, -500, 500);
    const Outcome got = Synthesise(image, b, 3, 2, true, false, 1.0, nullptr);
    // Two of three levels skipped: the LL band left after two levels of analysis.
    EXPECT_EQ(got.rows, Analyse(image, b, 2, true).band[0]);
    // Rows 3 to 21 at a quarter of the resolution: 3/4 rounds up to 1 and the end 22/4 rounds up
    // to 6, which leaves five.
    EXPECT_EQ(got.rows.size(), 5u); // rows 1 to 5 of the quarter-resolution grid
}

TEST(J2kSynthesis, IrreversibleRowsStayCloseToTheImageWithEveryKernelSet) {
    std::mt19937 rng(97);
    for (bool wide : {false, true}) {
        const double fraction = wide ? 4096.0 : 16.0; // 12 or 4 fraction bits
        for (const J2kBounds& b : kBoundsTable) {
            for (u32 levels : {1u, 2u, 5u}) {
                const Plane image = RandomImage(rng, b, -128, 127);
                Plane first;
                for (u32 set : {kJ2kKernelsPlain, kJ2kKernelsSse2, kJ2kKernelsAvx2}) {
                    const J2kKernels* kernels = J2kKernelSet(set);
                    // A kernel set that is not available here is passed over. The first one that
                    // runs becomes the reference, and the others must equal it bit for bit.
                    if (!kernels) continue;
                    const Outcome got =
                        Synthesise(image, b, levels, 0, false, wide, fraction, kernels);
                    EXPECT_FALSE(got.sourceFailed);
                    // Stops the test on a wrong row count, since the loops below index the result
                    // by the image's rows.
                    ASSERT_EQ(got.rows.size(), image.size());
                    double worst = 0;
                    for (size_t y = 0; y < image.size(); ++y)
                        for (size_t x = 0; x < image[y].size(); ++x)
                            worst = std::max(worst, std::fabs(got.rows[y][x] / fraction - image[y][x]));
                    // In output units the limits are 0.05 * 4096, about 205, for wide samples and
                    // 0.75 * 16 = 12 for narrow ones.
                    EXPECT_LT(worst, wide ? 0.05 : 0.75)
                        << b.x0 << "," << b.y0 << "," << b.x1 << "," << b.y1 << " levels " << levels
                        << " set " << set << " wide " << wide;
                    if (first.empty())
                        first = got.rows;
                    else
                        EXPECT_EQ(got.rows, first) << "set " << set;
                }
            }
        }
    }
}

// Full-range images (flat at either extreme, checkerboards, stripes, random signs) at the
// fraction bits and path chosen for them never saturate: the rows come back within the
// rounding of the chosen fraction bits (a saturated value is off by hundreds). Shallow
// decompositions of few bits take 16-bit samples, the others 32-bit ones.
TEST(J2kSynthesis, ChosenFractionBitsHoldFullRangeImages) {
    const J2kBounds b{3, 1, 131, 97};
    std::mt19937 rng(8);
    for (u32 precision : {4u, 8u, 12u, 16u}) {
        // Signed samples of the given precision run from -top to top - 1: -128 to 127 for 8 bits.
        const double top = std::ldexp(1.0, i32(precision) - 1);
        for (u32 levels = 0; levels <= 7; ++levels) {
            J2kTileComponent component{};
            component.coding.levels = u8(levels);
            component.x0 = b.x0, component.y0 = b.y0, component.x1 = b.x1, component.y1 = b.y1;
            const bool wide = J2kUsesWidePath(component, false, precision);
            const i32 f = J2kIrreversibleFractionBits(component, precision, wide);
            ASSERT_GE(f, 3) << "precision " << precision << " levels " << levels;
            // At 8 bits, zero or one level stays on 16-bit samples and two or more need 32-bit
            // ones.
            if (precision == 8) {
                EXPECT_EQ(wide, levels > 1) << levels;
            }
            if (precision == 4) {
                EXPECT_FALSE(wide) << levels;
            }
            for (u32 pattern = 0; pattern < 6; ++pattern) {
                Plane image(b.y1 - b.y0, std::vector<double>(b.x1 - b.x0));
                for (u32 y = 0; y < image.size(); ++y)
                    for (u32 x = 0; x < image[y].size(); ++x) {
                        // In order: flat high, flat low, a one-sample checkerboard, stripes four
                        // columns wide, a checkerboard of 8 by 8 squares, and random extremes.
                        const bool high = pattern == 0   ? true
                                          : pattern == 1 ? false
                                          : pattern == 2 ? ((x + y) & 1) != 0
                                          : pattern == 3 ? ((x >> 2) & 1) != 0
                                          : pattern == 4 ? (((x >> 3) ^ (y >> 3)) & 1) != 0
                                                         : (rng() & 1) != 0;
                        image[y][x] = high ? top - 1 : -top;
                    }
                const Outcome got = Synthesise(image, b, levels, 0, false, wide, std::ldexp(1.0, f), nullptr);
                double worst = 0;
                for (size_t y = 0; y < image.size(); ++y)
                    for (size_t x = 0; x < image[y].size(); ++x)
                        worst = std::max(worst, std::fabs(std::ldexp(got.rows[y][x], -f) - image[y][x]));
                // The 16.16 lifting factors miss the filter's DC gain by up to 5e-5 a step.
                const double slack = 0.75 + top * 1e-4 * (1 + levels);
                // The limit grows with amplitude and depth: 8 bits and 7 levels allow 0.75 + 128 *
                // 0.0001 * 8, about 0.85, and 16 bits at the same depth about 27.
                EXPECT_LT(worst, slack) << "precision " << precision << " levels " << levels << " pattern "
                                      << pattern << " wide " << wide << " fraction bits " << f;
            }
        }
    }
}

} // namespace

} // namespace synthesis_test
