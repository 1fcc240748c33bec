#include "sonar/scene/scene_column.h"

#include "lib/math/trig_int.h"
#include "sonar/scene/scene_fish.h"
#include "sonar/scene/scene_random.h"

#include <cstring>

namespace {

i32 Max0(i32 v) { return v < 0 ? 0 : v; }

void Keep(u8* column, i32 sample, i32 value) {
    if (sample < 0 || sample >= kSceneSamples) return;
    if (value > 255) value = 255;
    if (value > column[sample]) column[sample] = u8(value);
}

void DrawSurfaceClutter(tRandom& random, u8* column) {
    for (i32 j = 0; j < kSurfaceClutterEnd; ++j) column[j] = u8(Max0((253 - 2 * j) - RandomBelow(random, 120)));
}

void DrawMidwaterBand(tRandom& random, u8* column) {
    for (i32 j = kBandFirstSample; j <= kBandLastSample; ++j) {
        const i32 fromMiddle = 75 - (j - kBandFirstSample);
        column[j] = u8(Max0(76 - RandomBelow(random, 70) - (fromMiddle < 0 ? -fromMiddle : fromMiddle)));
    }
}

// An echo from `start` down to `lower` (exclusive), `top` strong at the start and fading
// to `bottom` strong at the lower end, with `noise` of random spread.
void DrawFadingEcho(i32 start, i32 lower, i32 top, i32 bottom, i32 noise, tRandom& random, u8* column) {
    const i32 length = lower - start;
    if (length <= 0) return;
    for (i32 s = start; s < lower; ++s) {
        const i32 strength = top - (top - bottom) * (s - start) / length;
        Keep(column, s, Max0(strength + RandomBelow(random, noise) - noise / 2));
    }
}

// Sine of the position of `counter` within first..last as half a turn, 0..65536.
i32 ArchSine(i32 counter, i32 first, i32 last) { return SinDeg(180 * (counter - first) / (last - first)); }

// A bait school in mid water, thickest in the middle of its pass and patchy: about a
// third of its samples echo only faintly.
void DrawSchool(i32 counter, tRandom& random, u8* column) {
    if (counter < 246 || counter > 312) return;
    const i32 start = 390 - 45 * ArchSine(counter, 246, 312) / kFixedOne + RandomBelow(random, 8);
    DrawFadingEcho(start, 410, 120, 30, 60, random, column);
    for (i32 s = start; s < 410; ++s)
        if (RandomBelow(random, 3) == 0) column[s] = u8(column[s] / 4);
}

// A thin layer sloping up towards the surface, ending at 673 − counter.
void DrawSlopingLayer(i32 counter, tRandom& random, u8* column) {
    if (counter < 346 || counter > 379) return;
    const i32 lower = 673 - counter;
    const i32 start = lower - 10 - 6 * SinDeg(20 * (counter - 346)) / kFixedOne;
    DrawFadingEcho(start, lower, 90, 25, 30, random, column);
}

// A wreck standing on the bottom; the bottom echo covers its lower part.
void DrawWreck(i32 counter, tRandom& random, u8* column) {
    if (counter < 371 || counter > 432) return;
    const i32 start = 500 - 50 * ArchSine(counter, 371, 432) / kFixedOne;
    DrawFadingEcho(start, 600, 210, 90, 40, random, column);
}

// The bottom from sample d down: strong at first, fading by a random step that halves
// once the echo drops below 70 and quarters once it drops below 20; each sample also
// casts a weaker second echo at twice its depth.
void DrawBottom(i32 d, tRandom& random, u8* column) {
    i32 strength = 32640 - 16 * d;
    i32 divisor = 1;
    bool halved = false;
    bool quartered = false;
    for (i32 s = d; strength > 0 && s < kSceneSamples - 1; ++s) {
        const i32 value = Max0(RandomBelow(random, 30) + strength / 128 - 15);
        Keep(column, s, value);
        const i32 second = Max0(value / 2 - RandomBelow(random, 30));
        if (2 * s < kSceneSamples - 1) Keep(column, 2 * s, second);
        if (2 * s + 1 < kSceneSamples - 1) Keep(column, 2 * s + 1, second);
        if (!halved && value < 70) {
            halved = true;
            divisor *= 2;
        }
        if (!quartered && value < 20) {
            quartered = true;
            divisor *= 4;
        }
        i32 step = ((kSceneSamples - RandomBelow(random, 30) - d) / 4 + 1) / divisor;
        strength -= step < 1 ? 1 : step;
    }
}

} // namespace

void MakeSceneColumn(i32 counter, const tSceneProfile& profile, bool midwaterBand, tRandom& random,
                     u8* column) {
    std::memset(column, 0, kSceneSamples);
    const bool inLoop = counter >= 0 && counter < kSceneColumns;
    DrawSurfaceClutter(random, column);
    if (midwaterBand && counter >= kBandFirstColumn && counter < kBandEndColumn) DrawMidwaterBand(random, column);
    DrawSchool(counter, random, column);
    DrawSlopingLayer(counter, random, column);
    DrawWreck(counter, random, column);
    DrawSceneFish(counter, random, column);
    DrawBottom(profile.depth[inLoop ? counter : 0], random, column);
}
