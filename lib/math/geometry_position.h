// Positions on the earth: latitude and longitude in radians, and a Mercator projection
// in metres on a sphere.
#pragma once

#include "kernel/types.h"

inline constexpr f64 kEarthRadiusMetres = 6356752.3142;
inline constexpr i32 kMercatorEastingLimit = 19970325;  // eastings wrap beyond +-this
inline constexpr i32 kMercatorEastingSpan = 39940650;   // one turn of the earth
inline constexpr i32 kMercatorPoleNorthing = 0x3FFFFFFF;
inline constexpr f64 kArcMinutesPerRadian = 3437.746770784939;

struct tMercatorPos;

struct tLatLon {
    f64 latitude = 0.0;  // radians
    f64 longitude = 0.0; // radians

    tLatLon() = default;
    tLatLon(f64 lat, f64 lon) : latitude(lat), longitude(lon) {}
    explicit tLatLon(const tMercatorPos& p);

    // Longitude above pi loses 2 pi, below -pi gains it.
    void NormaliseLongitude();
    // Latitude beyond the poles is mirrored (and the longitude turned by pi); the
    // longitude is brought into [-pi, pi].
    void Normalise();
    // Moves along a great circle: distance in minutes of arc (nautical miles), course in
    // radians clockwise from north.
    void MoveBy(f64 distanceArcMinutes, f64 course);
};

bool operator==(const tLatLon& a, const tLatLon& b);
bool operator!=(const tLatLon& a, const tLatLon& b);

struct tMercatorPos {
    i32 northing = 0;
    i32 easting = 0;

    tMercatorPos() = default;
    tMercatorPos(i32 n, i32 e) : northing(n), easting(e) {}
    explicit tMercatorPos(const tLatLon& p);

    // An easting beyond the limit is brought back by one turn.
    void Wrap();
    tMercatorPos& operator+=(const tMercatorPos& o);
    tMercatorPos& operator-=(const tMercatorPos& o);
};

bool operator==(const tMercatorPos& a, const tMercatorPos& b);
bool operator!=(const tMercatorPos& a, const tMercatorPos& b);
