// A deterministic source image, the same samples for the same description on every run:
// photo-like (smooth gradients, hard-edged shapes and noise) or one of the hard patterns
// that push a decoder's arithmetic to its limits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct tSourceImage {
    int width = 0;
    int height = 0;
    int components = 0;
    int precision = 0; // bits per sample, 1 to 16
    bool isSigned = false;
    std::vector<int> dx, dy; // per-component subsampling (1 when not given)
    // "" photo-like; "noise" every sample 0 or the largest at random; "checker" a
    // one-sample checkerboard of 0 and the largest, its phase changing with the component;
    // "blocks" squares of 0 or the largest on a grid of random size per row of squares.
    std::string pattern;
    // Planar samples, component after component, each ceil(width / dx) x ceil(height / dy).
    std::vector<std::vector<int32_t>> planes;

    int PlaneWidth(int c) const { return (width + dx[c] - 1) / dx[c]; }
    int PlaneHeight(int c) const { return (height + dy[c] - 1) / dy[c]; }
};

// Fills image.planes from the geometry already set; seed picks the picture.
void SynthesiseSamples(tSourceImage& image, uint32_t seed);
