/*
 * Fills an image's planes with samples computed purely from its geometry, its pattern name and a
 * 32-bit seed, so no generator state passes from one sample to the next. SynthesiseSamples either
 * asks PatternBit for one of two extremes per sample, or blends a gradient, a sine wave, six
 * shapes and noise into a value from 0 to 1 and scales it to the precision. Both paths draw their
 * randomness from Mix. The geometry, with a dx and dy entry for each component, has to be set
 * before the call.
 */
#include "source_image.h"

#include <cmath>

namespace {

uint32_t Mix(uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352dU;
    v ^= v >> 15;
    v *= 0x846ca68bU;
    v ^= v >> 16;
    return v;
}

// A value in [0, 1) from the seed and a sequence number.
double Unit(uint32_t seed, uint32_t n) {
    // The division by 2^32 keeps the result below 1 even for the largest hash, 4294967295.
    return Mix(seed * 0x9e3779b9U + n) / 4294967296.0;
}

struct tShape {
    double x0, y0, x1, y1; // in [0, 1] of the image
    double level;
    bool round;
};

} // namespace

namespace {

// 0 or 1: which extreme the pattern puts at (x, y) of component c.
int PatternBit(const tSourceImage& image, uint32_t seed, int c, int x, int y) {
    if (image.pattern == "noise") return Mix(seed ^ Mix(uint32_t(c) + 1) ^ Mix(uint32_t(y) * 65599U + uint32_t(x))) & 1;
    if (image.pattern == "checker") return (x + y + c) & 1;
    // blocks: each band of rows picks its square size (1 to 64) from the seed.
    const int band = y / 64;
    // The exponent is 0 to 6, so the size divides 64 and no square is cut where one band meets the
    // next. The component is not hashed here: all planes share a band's square size and differ
    // only in the bits.
    const int size = 1 << (Mix(seed + uint32_t(band)) % 7);
    return Mix(seed ^ Mix(uint32_t(c) * 7919U + uint32_t(band) * 104729U + uint32_t(x / size) * 31U +
                          uint32_t(y / size))) & 1;
}

} // namespace

void SynthesiseSamples(tSourceImage& image, uint32_t seed) {
    // For 8 bits this is 255; a signed image then has 128 taken off each sample, giving -128 to
    // 127.
    const int64_t top = (int64_t{1} << image.precision) - 1;
    if (!image.pattern.empty()) {
        image.planes.assign(image.components, {});
        for (int c = 0; c < image.components; ++c) {
            const int pw = image.PlaneWidth(c), ph = image.PlaneHeight(c);
            std::vector<int32_t>& plane = image.planes[c];
            plane.resize(size_t(pw) * ph);
            for (int y = 0; y < ph; ++y)
                for (int x = 0; x < pw; ++x) {
                    int64_t sample = PatternBit(image, seed, c, x, y) ? top : 0;
                    if (image.isSigned) sample -= int64_t{1} << (image.precision - 1);
                    plane[size_t(y) * pw + x] = int32_t(sample);
                }
        }
        return;
    }
    tShape shapes[6];
    for (int i = 0; i < 6; ++i) {
        // Each shape uses five sequence numbers, 10 to 14 for the first and 35 to 39 for the last,
        // clear of those for the angles (from 100) and the noise (from 200).
        const double a = Unit(seed, 10 + i * 5), b = Unit(seed, 11 + i * 5);
        const double w = 0.1 + 0.4 * Unit(seed, 12 + i * 5), h = 0.1 + 0.4 * Unit(seed, 13 + i * 5);
        shapes[i] = {a, b, a + w, b + h, Unit(seed, 14 + i * 5), (i & 1) != 0};
    }
    image.planes.assign(image.components, {});
    for (int c = 0; c < image.components; ++c) {
        const int pw = image.PlaneWidth(c), ph = image.PlaneHeight(c);
        const double angle = 6.283 * Unit(seed, 100 + c);
        const double noise = 0.02 + 0.15 * Unit(seed, 200 + c);
        std::vector<int32_t>& plane = image.planes[c];
        plane.resize(size_t(pw) * ph);
        for (int y = 0; y < ph; ++y) {
            for (int x = 0; x < pw; ++x) {
                // The last column maps to exactly 1. A plane one sample wide would divide by zero,
                // so it takes 0.
                const double u = pw > 1 ? double(x) / (pw - 1) : 0.0;
                const double v = ph > 1 ? double(y) / (ph - 1) : 0.0;
                double value = 0.5 + 0.35 * (std::cos(angle) * (u - 0.5) + std::sin(angle) * (v - 0.5)) +
                               0.1 * std::sin(9.0 * u + 5.0 * v + c);
                for (const tShape& s : shapes) {
                    bool inside;
                    if (s.round) {
                        const double cx = (s.x0 + s.x1) / 2, cy = (s.y0 + s.y1) / 2;
                        const double rx = (s.x1 - s.x0) / 2, ry = (s.y1 - s.y0) / 2;
                        inside = (u - cx) * (u - cx) / (rx * rx) + (v - cy) * (v - cy) / (ry * ry) <= 1.0;
                    } else {
                        inside = u >= s.x0 && u < s.x1 && v >= s.y0 && v < s.y1;
                    }
                    // Each shape pulls the value halfway to its level, so later shapes weigh more:
                    // 0.6 under levels 1.0 and then 0.2 becomes 0.8 and then 0.5.
                    if (inside) value = 0.5 * value + 0.5 * s.level;
                }
                value += noise * (Unit(seed ^ Mix(c + 1), uint32_t(y) * 65599U + uint32_t(x)) - 0.5);
                // Gradient, wave and noise together can leave 0 to 1, and scaling without the
                // clamp would pass the precision's range.
                if (value < 0) value = 0;
                if (value > 1) value = 1;
                int64_t sample = int64_t(std::lround(value * double(top)));
                if (image.isSigned) sample -= int64_t{1} << (image.precision - 1);
                plane[size_t(y) * pw + x] = int32_t(sample);
            }
        }
    }
}
