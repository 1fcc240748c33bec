#include "lib/math/geometry_line.h"

namespace {

// One axis of the walk in 64 bits, so lines across the whole i32 plane do not overflow.
struct tAxis {
    i64 value;
    i64 delta; // absolute
    i64 step;  // -1, 0 or +1
};

tAxis MakeAxis(i32 from, i32 to) {
    const i64 d = static_cast<i64>(to) - from;
    return tAxis{from, d < 0 ? -d : d, d < 0 ? -1 : (d > 0 ? 1 : 0)};
}

template <typename Plot>
i32 Walk(i32 x0, i32 y0, i32 x1, i32 y1, i32 z0, i32 z1, Plot plot) {
    tAxis ax = MakeAxis(x0, x1);
    tAxis ay = MakeAxis(y0, y1);
    const bool xMajor = ax.delta >= ay.delta;
    tAxis& major = xMajor ? ax : ay;
    tAxis& minor = xMajor ? ay : ax;
    tAxis az = MakeAxis(z0, z1);

    // The error starts one lower when the minor coordinate decreases, so that lines drawn
    // in both directions pick the same pixels.
    i64 error = -major.delta - (minor.step < 0 ? 1 : 0);
    i64 errorZ = -major.delta;
    i32 result = plot(ax.value, ay.value, az.value);
    for (i64 i = 0; i < major.delta; ++i) {
        major.value += major.step;
        error += 2 * minor.delta;
        if (error >= 0) {
            minor.value += minor.step;
            error -= 2 * major.delta;
        }
        errorZ += 2 * az.delta;
        while (errorZ >= 0 && az.delta != 0) {
            az.value += az.step;
            errorZ -= 2 * major.delta;
        }
        result = plot(ax.value, ay.value, az.value);
    }
    return result;
}

} // namespace

i32 WalkLine(i32 x0, i32 y0, i32 x1, i32 y1, void* context, tLineCallback callback) {
    return Walk(x0, y0, x1, y1, 0, 0, [&](i64 x, i64 y, i64) {
        return callback(context, static_cast<i32>(x), static_cast<i32>(y));
    });
}

i32 WalkLineInterpolated(i32 x0, i32 y0, i32 x1, i32 y1, i32 z0, i32 z1, void* context,
                         tLineZCallback callback) {
    return Walk(x0, y0, x1, y1, z0, z1, [&](i64 x, i64 y, i64 z) {
        return callback(context, static_cast<i32>(x), static_cast<i32>(y), static_cast<i32>(z));
    });
}
