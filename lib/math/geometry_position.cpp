/*
 * Converts between radians and Mercator metres and moves positions along great circles. Mercator
 * sums wrap at 32 bits and do not fold the easting, so a caller that needs it in range calls Wrap
 * afterwards. MoveBy folds the longitude itself and takes its sines and cosines from the shared
 * math cache.
 */
#include "lib/math/geometry_position.h"

#include <cmath>

#include "lib/math/math_cache.h"
#include "lib/math/math_round.h"

namespace {

constexpr f64 kPi = 3.14159265358979323846;
constexpr f64 kTwoPi = 2.0 * kPi;
constexpr f64 kHalfPi = kPi / 2.0;

// Field additions in 64 bits, cut back to 32 like the unit's wrapping arithmetic.
i32 WrapAdd(i32 a, i64 b) { return static_cast<i32>(static_cast<u32>(static_cast<i64>(a) + b)); }

} // namespace

tMercatorPos::tMercatorPos(const tLatLon& p) {
    easting = RoundToInt(p.longitude * kEarthRadiusMetres);
    // The projection runs to infinity at the poles, so latitudes at or beyond them get a fixed
    // northing.
    if (p.latitude >= kHalfPi) {
        northing = kMercatorPoleNorthing;
    } else if (p.latitude <= -kHalfPi) {
        northing = -kMercatorPoleNorthing;
    } else {
        northing = RoundToInt(std::log(std::tan((kHalfPi + p.latitude) / 2.0)) * kEarthRadiusMetres);
    }
}

// Takes off a single turn: 20000000 becomes -19940650. A value more than one turn beyond the limit
// stays out of range.
void tMercatorPos::Wrap() {
    if (easting > kMercatorEastingLimit) {
        easting = WrapAdd(easting, -kMercatorEastingSpan);
    } else if (easting < -kMercatorEastingLimit) {
        easting = WrapAdd(easting, kMercatorEastingSpan);
    }
}

tMercatorPos& tMercatorPos::operator+=(const tMercatorPos& o) {
    northing = WrapAdd(northing, o.northing);
    easting = WrapAdd(easting, o.easting);
    return *this;
}

tMercatorPos& tMercatorPos::operator-=(const tMercatorPos& o) {
    // Widened before the negation, because the lowest i32 has no positive counterpart in 32 bits.
    northing = WrapAdd(northing, -static_cast<i64>(o.northing));
    easting = WrapAdd(easting, -static_cast<i64>(o.easting));
    return *this;
}

bool operator==(const tMercatorPos& a, const tMercatorPos& b) {
    return a.northing == b.northing && a.easting == b.easting;
}
bool operator!=(const tMercatorPos& a, const tMercatorPos& b) { return !(a == b); }

tLatLon::tLatLon(const tMercatorPos& p)
    : latitude(2.0 * std::atan(std::exp(p.northing / kEarthRadiusMetres)) - kHalfPi),
      longitude(p.easting / kEarthRadiusMetres) {}

void tLatLon::NormaliseLongitude() {
    if (longitude > kPi) {
        longitude -= kTwoPi;
    } else if (longitude < -kPi) {
        longitude += kTwoPi;
    }
}

void tLatLon::Normalise() {
    if (latitude > kHalfPi) {
        // Going over the pole comes down on the opposite meridian: 100 degrees north becomes 80
        // north with the longitude turned by 180.
        latitude = kPi - latitude;
        longitude += kPi;
    } else if (latitude < -kHalfPi) {
        latitude = -kPi - latitude;
        longitude += kPi;
    }
    // Needed for the loops to end: in a huge longitude, subtracting one turn would be lost in
    // rounding.
    if (std::fabs(longitude) > 100.0) longitude = std::fmod(longitude, kTwoPi);
    // fmod above leaves at most a few turns, so these loops are short; NaN skips them.
    while (longitude > kPi) longitude -= kTwoPi;
    while (longitude < -kPi) longitude += kTwoPi;
}

// Solves the spherical triangle of pole, start and destination: first the new latitude, then the
// size of the longitude change from it. Sixty minutes on course pi/2 from the equator moves one
// degree east.
void tLatLon::MoveBy(f64 distanceArcMinutes, f64 course) {
    const f64 d = distanceArcMinutes / kArcMinutesPerRadian;
    // A negative course becomes its equivalent above pi, so -pi/2 turns into 3pi/2 and the sign
    // test below takes it as west.
    if (course < 0.0) course += kTwoPi;
    const f64 phi = latitude;
    const f64 sinPhi = CachedSin(phi);
    const f64 cosPhi = CachedCos(phi);
    const f64 sinD = CachedSin(d);
    const f64 cosD = CachedCos(d);
    const f64 phi2 = CachedAsin(sinPhi * cosD + cosPhi * sinD * CachedCos(course));
    const f64 sinPhi2 = CachedSin(phi2);
    const f64 cosPhi2 = CachedCos(phi2);

    f64 dLon = 0.0;
    // At a pole the divisor vanishes and the longitude has no meaning, so it is kept.
    if (cosPhi2 != 0.0 && cosPhi != 0.0) {
        dLon = CachedAcos((cosD - sinPhi2 * sinPhi) / (cosPhi2 * cosPhi));
        // On a course due north, rounding can push the cosine just past 1 and the arc cosine gives
        // NaN; that counts as no change.
        if (dLon != dLon || std::fabs(dLon) > kTwoPi) dLon = 0.0;
    }
    latitude = phi2;
    // The arc cosine gives only the size of the change; the course decides its side.
    longitude += course > kPi ? -dLon : dLon;
    if (std::fabs(longitude) > 100.0 || longitude != longitude) {
        if (longitude != longitude) return;
        longitude = std::fmod(longitude, kTwoPi);
    }
    while (longitude > kPi) longitude -= kTwoPi;
    while (longitude < -kPi) longitude += kTwoPi;
}

bool operator==(const tLatLon& a, const tLatLon& b) {
    return a.latitude == b.latitude && a.longitude == b.longitude;
}
bool operator!=(const tLatLon& a, const tLatLon& b) { return !(a == b); }
