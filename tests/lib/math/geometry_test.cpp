// Rounding, integer roots, the moving average, integer trigonometry, line walking,
// positions, rectangles and circle intersections.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "lib/math/geometry_intersect.h"
#include "lib/math/geometry_line.h"
#include "lib/math/geometry_position.h"
#include "lib/math/geometry_rect.h"
#include "lib/math/math_round.h"
#include "lib/math/moving_average.h"
#include "lib/math/trig_int.h"

namespace {

constexpr i32 kMin = std::numeric_limits<i32>::min();
constexpr i32 kMax = std::numeric_limits<i32>::max();
const f64 kPi = std::acos(-1.0);

TEST(GeometryTest, RoundToInt) {
    struct Case {
        f64 in;
        i32 out;
    };
    // Halves round away from zero, values beyond the i32 range stop at its ends, and NaN gives 0.
    const Case cases[] = {
        {2.5, 3},         {-2.5, -3},      {-0.4, 0},      {0.4999, 0},      {1e300, kMax},
        {-1e300, kMin},   {2147483646.6, kMax}, {-2147483648.4, kMin}, {2147483647.4, kMax},
        {std::numeric_limits<f64>::infinity(), kMax},
        {-std::numeric_limits<f64>::infinity(), kMin},
        {std::numeric_limits<f64>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
        EXPECT_EQ(RoundDoubleToInt(c.in), c.out) << c.in;
        // The two float forms are compared with each other and not with c.out, because the cast
        // can move the value: 2147483646.6 becomes 2147483648.0f.
        EXPECT_EQ(RoundToInt(static_cast<f32>(c.in)), RoundFloatToInt(static_cast<f32>(c.in)));
    }
    EXPECT_EQ(RoundToInt(2.5f), 3);
    EXPECT_EQ(RoundToInt(-2.5f), -3);
    // The float form rounds the sum to a float first: 0.49999997 + 0.5 is 1.0f.
    EXPECT_EQ(RoundToInt(0.49999997f), 1);
    // As a double the sum is 0.99999997, still below 1, so the same decimal gives 0 here.
    EXPECT_EQ(RoundToInt(0.49999997), 0);
    EXPECT_EQ(RoundToInt(3e9f), kMax);
    EXPECT_EQ(RoundToInt(std::numeric_limits<f32>::quiet_NaN()), 0);
    EXPECT_EQ(TruncateToInt(-7.9), -7);
}

TEST(GeometryTest, SqrtAndHypot) {
    std::mt19937 rng(7);
    for (int i = 0; i < 200000; ++i) {
        // The first half takes every value from 0 to 99999, the second half random values from the
        // whole u32 range.
        const u32 v = i < 100000 ? static_cast<u32>(i) : static_cast<u32>(rng());
        // The root is rounded to the nearest integer, not down: 3 gives 1.73 and so 2. A tie
        // cannot occur, since (k + 0.5) squared is never an integer.
        ASSERT_EQ(SqrtToInt(v), static_cast<u32>(std::llround(std::sqrt(static_cast<f64>(v))))) << v;
    }
    // The root is just under 65536 and rounds up to it, so the result does not fit in 16 bits.
    EXPECT_EQ(SqrtToInt(0xFFFFFFFFu), 65536u);
    EXPECT_EQ(Hypot16(3, 4), 5);
    // The sum of squares is 2^31, one more than an i32 holds. Its root 46340.95 rounds to 46341.
    EXPECT_EQ(Hypot16(-32768, -32768), 46341);
    EXPECT_EQ(Hypot16(32767, 0), 32767);
    // An argument outside the i16 range gives 0x7FFFFFFF instead of a length. 32768 is the first
    // such value on the positive side, while -32768 above is still accepted.
    EXPECT_EQ(Hypot16(32768, 0), 0x7FFFFFFF);
    EXPECT_EQ(Hypot16(0, -32769), 0x7FFFFFFF);
    EXPECT_EQ(Hypot16(kMin, kMax), 0x7FFFFFFF);
}

TEST(GeometryTest, MovingAverage) {
    tMovingAverage avg;
    EXPECT_EQ(avg.Size(), 10);
    // Reset fills all ten places with 50, a sum of 500. The 60 then replaces one of them: 500 - 50
    // + 60 = 510.
    avg.Reset(50);
    EXPECT_EQ(avg.Mean(), 50);
    avg.Add(60);
    EXPECT_EQ(avg.Sum(), 510);
    EXPECT_EQ(avg.Mean(), 51);
    for (int i = 0; i < 9; ++i) avg.Add(60);
    EXPECT_EQ(avg.Mean(), 60);
    avg.Add(-40); // replaces the oldest 60
    EXPECT_EQ(avg.Sum(), 500);

    tMovingAverage copy(avg);
    EXPECT_EQ(copy.Sum(), 500);
    // The copy must also take over the ring position. Its oldest sample is a 60, so adding 60
    // leaves the sum at 500; replacing the -40 instead would give 600.
    copy.Add(60);
    EXPECT_EQ(copy.Sum(), 500);
    EXPECT_EQ(avg.Sum(), 500);

    tMovingAverage other(10, 100.0f);
    // Both rings hold ten samples, so the assignment goes through although the scales were set
    // differently.
    other = avg;
    EXPECT_EQ(other.Sum(), 500);
    tMovingAverage different(5, 100.0f);
    different.Reset(1);
    different = avg; // another ring size: nothing happens
    EXPECT_EQ(different.Sum(), 5);

    tMovingAverage empty;
    empty.Add(7); // the first sample fills the ring
    EXPECT_EQ(empty.Sum(), 70);

    tMovingAverage scaled(4, 10.0f);
    scaled.ResetScaled(1.25f); // 12.5 truncates to 12
    EXPECT_EQ(scaled.Mean(), 12);
    EXPECT_FLOAT_EQ(scaled.ScaledMean(), 1.2f);
    // NaN is stored as 0 and 1e30 as kMax. They replace two of the four 12s, and the sum passes
    // the i32 range, hence the i64 arithmetic in the check.
    scaled.AddScaled(std::numeric_limits<f32>::quiet_NaN());
    scaled.AddScaled(1e30f);
    EXPECT_EQ(scaled.Sum(), i64{12} + 12 + 0 + kMax);

    // Ring sizes below 1 and extreme samples stay defined.
    for (i32 n : {0, -5}) {
        tMovingAverage bad(n, 1.0f);
        EXPECT_EQ(bad.Size(), 1);
        // With a single place each sample replaces the one before, so the mean goes from one end
        // of the i32 range to the other.
        bad.Add(kMin);
        bad.Add(kMax);
        EXPECT_EQ(bad.Mean(), kMax);
    }
    tMovingAverage wide(3, 1.0f);
    // Three times kMax does not fit in an i32, so the mean comes out right only if the sum is kept
    // wider.
    wide.Reset(kMax);
    EXPECT_EQ(wide.Mean(), kMax);
}

TEST(GeometryTest, CosineAndSineAgainstLibm) {
    for (i32 a = -720; a <= 720; ++a) {
        const f64 r = a * kPi / 180.0;
        // The results are scaled by 65536, and an error of at most half a unit means they are
        // rounded to nearest. The 1e-6 allows for the floating-point error of the reference value.
        ASSERT_LE(std::abs(CosDeg(a) - 65536.0 * std::cos(r)), 0.5 + 1e-6) << a;
        ASSERT_LE(std::abs(SinDeg(a) - 65536.0 * std::sin(r)), 0.5 + 1e-6) << a;
    }
    EXPECT_EQ(CosDeg(-90), 0);
    EXPECT_EQ(CosDeg(180), -65536);
    EXPECT_EQ(SinDeg(30), 32768);
    // kMin has no positive counterpart in an i32, so the reduction must not negate it first. The %
    // keeps the sign: kMin % 360 is -128.
    EXPECT_EQ(CosDeg(kMin), CosDeg(kMin % 360));
    EXPECT_EQ(SinDeg(kMin), SinDeg(kMin % 360));
    EXPECT_EQ(CosDeg(kMax), CosDeg(kMax % 360));
}

TEST(GeometryTest, ArctangentAgainstLibm) {
    // The arguments are y, then x, and the result is in eighths of a degree: 45 degrees is 360,
    // 135 degrees is 1080.
    EXPECT_EQ(Atan2Deg8(1, 1), 360);
    EXPECT_EQ(Atan2Deg8(1, -1), 1080);
    EXPECT_EQ(Atan2Deg8(-1, -1), -1080);
    EXPECT_EQ(Atan2Deg8(5, 0), 720);
    EXPECT_EQ(Atan2Deg8(-5, 0), -720);
    EXPECT_EQ(Atan2Deg8(0, 0), 0);
    EXPECT_EQ(Atan2Deg(1, 1), 45);
    EXPECT_EQ(Atan2Deg(-1, 1), -45);

    // One table step is 1/512 of the ratio (at most 0.9 eighths) plus the rounding.
    std::mt19937 rng(11);
    for (int i = 0; i < 200000; ++i) {
        // Three magnitudes take turns: small values with coarse ratios, values around a million,
        // and the full i32 range, where a scaled product could overflow.
        const i32 scale = (i % 3 == 0) ? 100 : (i % 3 == 1 ? 1 << 20 : kMax);
        std::uniform_int_distribution<i32> d(-scale, scale);
        const i32 y = d(rng), x = d(rng);
        if (x == 0) continue;
        const f64 exact = std::atan2(static_cast<f64>(y), static_cast<f64>(x)) * 180.0 / kPi * 8.0;
        f64 diff = std::abs(Atan2Deg8(y, x) - exact);
        // A full turn is 2880 eighths. Results of 1439 and -1440 differ by 2879 as numbers but by
        // only 1 as directions.
        if (diff > 1440) diff = 2880 - diff; // +-180 degrees are one direction
        ASSERT_LE(diff, 1.5) << y << "," << x;
    }
    // Every pairing of the limits must stay within 180 degrees either way, which is 1440 eighths,
    // including kMin, whose absolute value does not fit in an i32.
    const i32 extremes[] = {kMin, kMin + 1, -1, 0, 1, kMax};
    for (i32 y : extremes) {
        for (i32 x : extremes) {
            const i32 a = Atan2Deg8(y, x);
            EXPECT_GE(a, -1440);
            EXPECT_LE(a, 1440);
        }
    }
    EXPECT_EQ(Atan2Deg8(kMin, kMin), -1080);
    EXPECT_EQ(Atan2Deg8(kMax, kMin), 1080);
}

// The walkers hand this back to the callbacks as an untyped context pointer, so the type passed in
// must match the cast in Record and RecordZ.
struct WalkLog {
    std::vector<std::pair<i32, i32>> points;
    std::vector<i32> z;
};

i32 Record(void* context, i32 x, i32 y) {
    static_cast<WalkLog*>(context)->points.emplace_back(x, y);
    return x + y;
}

i32 RecordZ(void* context, i32 x, i32 y, i32 z) {
    auto* log = static_cast<WalkLog*>(context);
    log->points.emplace_back(x, y);
    log->z.push_back(z);
    return z;
}

TEST(GeometryTest, LineWalkIsEightConnected) {
    WalkLog log;
    // The walk returns what the callback gave for the last pixel: 3 + 1 = 4.
    EXPECT_EQ(WalkLine(0, 0, 3, 1, &log, Record), 4);
    const std::vector<std::pair<i32, i32>> expected = {{0, 0}, {1, 0}, {2, 1}, {3, 1}};
    EXPECT_EQ(log.points, expected);
    log.points.clear();
    WalkLine(2, 2, 2, 2, &log, Record);
    EXPECT_EQ(log.points.size(), 1u);

    std::mt19937 rng(3);
    std::uniform_int_distribution<i32> d(-60, 60);
    for (int i = 0; i < 5000; ++i) {
        const i32 x0 = d(rng), y0 = d(rng), x1 = d(rng), y1 = d(rng);
        WalkLog w;
        WalkLine(x0, y0, x1, y1, &w, Record);
        // A diagonal step advances both axes at once, so the pixel count is the longer axis
        // distance plus one: (0,0) to (3,1) takes 4.
        const size_t n = static_cast<size_t>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
        ASSERT_EQ(w.points.size(), n);
        ASSERT_EQ(w.points.front(), std::make_pair(x0, y0));
        ASSERT_EQ(w.points.back(), std::make_pair(x1, y1));
        // Starting at 1 compares each pixel with the one before. It also skips lines of a single
        // pixel, for which n - 1 would be a zero divisor.
        for (size_t k = 1; k < n; ++k) {
            ASSERT_LE(std::abs(w.points[k].first - w.points[k - 1].first), 1);
            ASSERT_LE(std::abs(w.points[k].second - w.points[k - 1].second), 1);
            // Every pixel lies within half a pixel of the ideal line along the minor axis.
            const f64 t = static_cast<f64>(k) / static_cast<f64>(n - 1);
            const f64 ix = x0 + t * (x1 - x0), iy = y0 + t * (y1 - y0);
            ASSERT_LE(std::min(std::abs(w.points[k].first - ix), std::abs(w.points[k].second - iy)), 0.5 + 1e-9);
        }

        const i32 z0 = d(rng) * 5, z1 = d(rng) * 5;
        WalkLog wz;
        // The return value is the z of the last pixel. A single-pixel line never gets as far as z1
        // and so returns z0.
        EXPECT_EQ(WalkLineInterpolated(x0, y0, x1, y1, z0, z1, &wz, RecordZ), n > 1 ? z1 : z0);
        ASSERT_EQ(wz.points, w.points);
        ASSERT_EQ(wz.z.front(), z0);
        for (size_t k = 1; k < n; ++k) {
            // z may stand still between pixels but never turns back, and each value is the
            // straight-line z rounded to nearest: from 0 to 5 over four pixels it is 0, 2, 3, 5.
            ASSERT_TRUE(z1 >= z0 ? wz.z[k] >= wz.z[k - 1] : wz.z[k] <= wz.z[k - 1]);
            const f64 ideal = z0 + (z1 - z0) * static_cast<f64>(k) / static_cast<f64>(n - 1);
            ASSERT_LE(std::abs(wz.z[k] - ideal), 0.5 + 1e-9);
        }
    }
    // Coordinates near the i32 limits do not overflow the deltas.
    WalkLog far;
    WalkLine(kMax - 2, kMin, kMax, kMin + 1, &far, Record);
    EXPECT_EQ(far.points.back(), std::make_pair(kMax, kMin + 1));
}

TEST(GeometryTest, MercatorAndLatLon) {
    tMercatorPos p(tLatLon(0.0, kPi));
    EXPECT_EQ(p.easting, 19970326);
    p.Wrap();
    // Wrapping shifts the easting by one whole turn of 39940650: 19970326 - 39940650 = -19970324.
    // The western case below mirrors it.
    EXPECT_EQ(p.easting, -19970324);
    tMercatorPos q(0, -19970326);
    q.Wrap();
    EXPECT_EQ(q.easting, 19970324);
    // The Mercator northing grows without limit towards a pole, so it is held at 0x3FFFFFFF. A
    // latitude beyond the pole, such as -2.0, ends at the same limit with its sign.
    EXPECT_EQ(tMercatorPos(tLatLon(kPi / 2, 0)).northing, 0x3FFFFFFF);
    EXPECT_EQ(tMercatorPos(tLatLon(-2.0, 0)).northing, -0x3FFFFFFF);

    for (f64 lat = -1.4; lat <= 1.4; lat += 0.1) {
        for (f64 lon = -3.1; lon <= 3.1; lon += 0.3) {
            const tLatLon back{tMercatorPos(tLatLon(lat, lon))};
            // Positions are stored as integers, so the way back is not exact. The tolerance is the
            // angle of one metre on the Earth's surface.
            ASSERT_NEAR(back.latitude, lat, 1.0 / kEarthRadiusMetres);
            ASSERT_NEAR(back.longitude, lon, 1.0 / kEarthRadiusMetres);
        }
    }
    tMercatorPos a(10, 20);
    a += tMercatorPos(1, 2);
    EXPECT_EQ(a, tMercatorPos(11, 22));
    a -= tMercatorPos(11, 22);
    EXPECT_EQ(a, tMercatorPos(0, 0));
    EXPECT_NE(a, tMercatorPos(0, 1));

    // Going over the pole comes down on the opposite meridian: latitude 2.0 becomes pi - 2.0, and
    // longitude 0.5 + pi exceeds pi, so one full turn is taken off.
    tLatLon n(2.0, 0.5); // beyond the north pole
    n.Normalise();
    EXPECT_DOUBLE_EQ(n.latitude, kPi - 2.0);
    EXPECT_DOUBLE_EQ(n.longitude, 0.5 + kPi - 2 * kPi);
    tLatLon w(0.0, 1000.0);
    w.Normalise();
    EXPECT_LE(std::abs(w.longitude), kPi);
    // The remainder is 0 when the two longitudes differ by whole turns, so the direction must be
    // kept however many turns were removed.
    EXPECT_NEAR(std::remainder(w.longitude - 1000.0, 2 * kPi), 0.0, 1e-9);
    tLatLon inf(0.0, std::numeric_limits<f64>::infinity());
    // Taking off one turn at a time would never bring infinity into range. The test only asks that
    // the call returns.
    inf.Normalise(); // ends
    tLatLon e(0.0, 3.5);
    e.NormaliseLongitude();
    EXPECT_DOUBLE_EQ(e.longitude, 3.5 - 2 * kPi);
}

// Great-circle destination by the atan2 form of the formula.
tLatLon Destination(tLatLon from, f64 arcMinutes, f64 course) {
    const f64 d = arcMinutes / kArcMinutesPerRadian;
    const f64 lat = std::asin(std::sin(from.latitude) * std::cos(d) +
                              std::cos(from.latitude) * std::sin(d) * std::cos(course));
    // Using both signs, atan2 finds the right quadrant even when the path passes over a pole and
    // the longitude changes by more than a quarter turn.
    f64 lon = from.longitude + std::atan2(std::sin(course) * std::sin(d) * std::cos(from.latitude),
                                          std::cos(d) - std::sin(from.latitude) * std::sin(lat));
    lon = std::remainder(lon, 2 * kPi);
    return {lat, lon};
}

TEST(GeometryTest, MoveByFollowsTheGreatCircle) {
    std::mt19937 rng(5);
    // 3000 arc minutes are 50 degrees, so from latitude 1.3, about 74 degrees, some paths lead
    // past the pole. Courses include negative ones and ones above pi.
    std::uniform_real_distribution<f64> lat(-1.3, 1.3), lon(-3.0, 3.0), course(-3.0, 6.2), dist(0.1, 3000.0);
    for (int i = 0; i < 20000; ++i) {
        const tLatLon from(lat(rng), lon(rng));
        const f64 c = course(rng), m = dist(rng);
        tLatLon moved = from;
        moved.MoveBy(m, c);
        const tLatLon expected = Destination(from, m, c);
        ASSERT_NEAR(moved.latitude, expected.latitude, 1e-9);
        // Just either side of the date line the longitudes are near pi and -pi. The remainder
        // makes that a tiny difference instead of a full turn.
        f64 dl = std::remainder(moved.longitude - expected.longitude, 2 * kPi);
        ASSERT_NEAR(dl, 0.0, 1e-6) << from.latitude << " " << from.longitude << " " << c << " " << m;
        ASSERT_LE(std::abs(moved.longitude), kPi);
    }
    tLatLon pole(kPi / 2, 0.3);
    pole.MoveBy(60.0, 1.0); // cos(latitude) is ~0: the longitude stays defined
    EXPECT_FALSE(std::isnan(pole.longitude));
}

TEST(GeometryTest, Rectangles) {
    const tRect r{0, 0, 10, 10};
    // Intersects needs a shared area, whereas Contains counts the edges as inside, so the corner
    // (10, 10) belongs to the rectangle.
    EXPECT_TRUE(r.Intersects({5, 5, 20, 20}));
    EXPECT_FALSE(r.Intersects({10, 0, 20, 10})); // touching edges only
    EXPECT_FALSE(r.Intersects({-5, -5, 0, 0}));
    EXPECT_TRUE(r.Contains(10, 10));
    EXPECT_FALSE(r.Contains(11, 0));
    tRect e = r;
    // The rectangle grows just enough to take in the point: left moves to -3 and bottom to 15,
    // while top and right stay.
    e.Extend(-3, 15);
    EXPECT_EQ(e, (tRect{-3, 0, 10, 15}));
    tRect c = r;
    c.ClipTo({5, -5, 20, 7});
    EXPECT_EQ(c, (tRect{5, 0, 10, 7}));
    c.ClipTo({50, 50, 60, 60});
    EXPECT_FALSE(c.IsValid());
    EXPECT_TRUE(r.IsValid());
    // The fields run left, top, right, bottom with y growing downwards, so the top edge has the
    // smaller y.
    EXPECT_EQ(r.TopRight(), (tIntPoint{10, 0}));
    EXPECT_EQ(r.BottomLeft(), (tIntPoint{0, 10}));
    EXPECT_NE(r, e);
}

TEST(GeometryTest, CircleIntersections) {
    i32 ax, ay, bx, by;
    // The centres are 8 apart, so the crossings lie at x = 4, and sqrt(25 - 16) = 3 above and
    // below the axis.
    EXPECT_EQ(IntersectCircles(0, 0, 5, 8, 0, 5, &ax, &ay, &bx, &by), 2);
    EXPECT_EQ(std::make_pair(ax, ay), std::make_pair(4, 3));
    EXPECT_EQ(std::make_pair(bx, by), std::make_pair(4, -3));
    // The distance equals the sum of the radii, 10, so the circles touch at one point; at 11 they
    // no longer meet.
    EXPECT_EQ(IntersectCircles(0, 0, 5, 10, 0, 5, &ax, &ay, &bx, &by), 1);
    EXPECT_EQ(std::make_pair(ax, ay), std::make_pair(5, 0));
    EXPECT_EQ(IntersectCircles(0, 0, 5, 11, 0, 5, &ax, &ay, &bx, &by), 0);
    // Code 4 means the second circle lies inside the first, and code 3 the reverse. Equal circles,
    // even of radius 0, also give 3.
    EXPECT_EQ(IntersectCircles(0, 0, 10, 1, 0, 2, &ax, &ay, &bx, &by), 4);
    EXPECT_EQ(IntersectCircles(0, 0, 2, 1, 0, 10, &ax, &ay, &bx, &by), 3);
    EXPECT_EQ(IntersectCircles(3, 3, 5, 3, 3, 5, &ax, &ay, &bx, &by), 3); // the same circle
    EXPECT_EQ(IntersectCircles(3, 3, 0, 3, 3, 0, &ax, &ay, &bx, &by), 3);
    // The differences here exceed the i32 range. No result is checked, only that the call gets
    // through, as with the last line case below.
    IntersectCircles(kMin, kMin, kMax, kMax, kMax, kMax, &ax, &ay, &bx, &by);

    EXPECT_EQ(IntersectLineCircle(-10, 0, 10, 0, 0, 0, 5, &ax, &ay, &bx, &by), 2);
    // The set compares both x values without fixing which crossing comes first.
    EXPECT_EQ(std::set<i32>({ax, bx}), std::set<i32>({-5, 5}));
    EXPECT_EQ(ay, 0);
    // The line runs at distance 5, equal to the radius, so it touches at one point; at distance 6
    // it misses.
    EXPECT_EQ(IntersectLineCircle(-10, 5, 10, 5, 0, 0, 5, &ax, &ay, &bx, &by), 1);
    EXPECT_EQ(std::make_pair(ax, ay), std::make_pair(0, 5));
    EXPECT_EQ(IntersectLineCircle(-10, 6, 10, 6, 0, 0, 5, &ax, &ay, &bx, &by), 0);
    EXPECT_EQ(IntersectLineCircle(1, 1, 1, 1, 0, 0, 5, &ax, &ay, &bx, &by), 0); // no line
    IntersectLineCircle(kMin, kMin, kMax, kMax, 0, 0, kMax, &ax, &ay, &bx, &by);
}

} // namespace
