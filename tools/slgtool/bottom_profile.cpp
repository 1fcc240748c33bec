#include "tools/slgtool/bottom_profile.h"

#include <algorithm>
#include <cmath>

namespace {

// A fixed speckle value per (record, sample): the same log every time it is written.
u32 Speckle(int i, int s) {
    u32 x = u32(i) * 0x9E3779B1u ^ u32(s) * 0x85EBCA77u;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

int Jitter(int i, int s, int spread) { return int(Speckle(i, s) % u32(spread)); }

void Raise(std::vector<u8>& samples, int s, int v) {
    if (s < 0 || s >= int(samples.size())) return;
    v = std::clamp(v, 0, 255);
    if (v > samples[size_t(s)]) samples[size_t(s)] = u8(v);
}

int SampleAt(f32 feet, int count) { return int(std::floor(feet * f32(count) / kProfileRange)); }

// Fish: one arch in each slot of kFishSlot records, placed, sized and spaced by the slot's
// number so that no two look alike.
constexpr int kFishSlot = 29;
constexpr int kFishMargin = 4; // samples kept clear above the bottom and below the clutter

struct tArch {
    int first;     // first record
    int columns;   // 6..14
    int thickness; // 3..6 samples
    int peak;      // strength in the middle column
    f32 height;    // 0..1: where in the water column between clutter and bottom
};

tArch ArchOfSlot(int k) {
    tArch a;
    a.first = k * kFishSlot + 3 + (k * 5) % 8;
    a.columns = 6 + (k * 5) % 9;
    a.thickness = 3 + (k * 3) % 4;
    a.peak = 150 + (k * 13) % 50;
    a.height = 0.2f + 0.6f * f32((k * 7) % 11) / 10.0f;
    return a;
}

void DrawFish(tBottomShape shape, int i, int n, int count, std::vector<u8>& samples) {
    const tArch a = ArchOfSlot(i / kFishSlot);
    const int j = i - a.first;
    if (j < 0 || j >= a.columns || a.first + a.columns > n) return;
    int shallowest = count;
    for (int c = a.first; c < a.first + a.columns; ++c) {
        shallowest = std::min(shallowest, SampleAt(ProfileDepth(shape, c, n), count));
    }
    // The ends of an arch lie `drop` samples below its middle: the echo rises as the fish
    // comes under the boat and falls as it leaves.
    const int drop = 2 * a.thickness;
    const int top = SampleAt(kClutterFeet, count) + kFishMargin;
    const int lowest = shallowest - kFishMargin - a.thickness - drop;
    if (lowest < top) return; // too shallow for fish
    const int middle = top + int(a.height * f32(lowest - top));
    const f32 x = f32(2 * j - (a.columns - 1)) / f32(a.columns - 1);
    const int first = middle + int(std::lround(f32(drop) * x * x));
    const int level = a.peak - int(40.0f * x * x);
    for (int t = 0; t < a.thickness; ++t) {
        const int fromCentre = std::abs(2 * t - (a.thickness - 1));
        Raise(samples, first + t, level - 12 * fromCentre + Jitter(i, first + t, 16) - 8);
    }
}

void DrawBottom(int i, f32 depth, int count, std::vector<u8>& samples) {
    const f32 perFoot = f32(count) / kProfileRange;
    const int bottom = SampleAt(depth, count);
    const int hard = std::max(2, int(0.4f * perFoot)); // the hard return, 0.4 feet
    // Softer and harder ground by turns: the return below the hard one fades faster or
    // slower and is grainy.
    const f32 hardness = 0.8f + 0.2f * std::sin(f32(i) / 7.0f) * std::cos(f32(i) / 17.0f);
    const f32 fade = 2.0f + 2.5f * hardness;
    for (int s = bottom; s < count; ++s) {
        const f32 below = f32(s - bottom) / perFoot;
        const f32 grain = 0.55f + 0.45f * f32(Jitter(i, s, 101)) / 100.0f;
        const int v = s < bottom + hard ? 235 + Jitter(i, s, 21) : int(215.0f * hardness * std::exp(-below / fade) * grain);
        Raise(samples, s, v);
    }
    // The second echo: the sound back from the surface and down to the bottom again.
    const int second = SampleAt(2.0f * depth, count);
    for (int s = second; s < count; ++s) {
        const f32 below = f32(s - second) / perFoot;
        const f32 grain = 0.5f + 0.5f * f32(Jitter(i, s, 101)) / 100.0f;
        Raise(samples, s, int(120.0f * hardness * std::exp(-below / 2.0f) * grain));
    }
}

} // namespace

bool ParseBottomProfile(const std::string& text, tBottomProfile& out) {
    static const struct {
        const char* name;
        tBottomShape shape;
    } kShapes[] = {{"wave", tBottomShape::wave},
                   {"rolling", tBottomShape::rolling},
                   {"flat", tBottomShape::flat},
                   {"slope", tBottomShape::slope},
                   {"step", tBottomShape::step}};
    const std::string kFish = "+fish";
    const bool fish = text.size() > kFish.size() && text.compare(text.size() - kFish.size(), kFish.size(), kFish) == 0;
    const std::string name = fish ? text.substr(0, text.size() - kFish.size()) : text;
    for (const auto& s : kShapes) {
        if (name == s.name) {
            out = {s.shape, fish};
            return true;
        }
    }
    return false;
}

f32 ProfileDepth(tBottomShape shape, int i, int n) {
    switch (shape) {
    case tBottomShape::wave: return 30.0f + 10.0f * std::sin(f32(i) / 40.0f);
    case tBottomShape::rolling: {
        const f32 turn = 6.2831853f * f32(i) / f32(n > 0 ? n : 1);
        return 28.0f + 7.0f * std::sin(turn) + 3.0f * std::sin(3.0f * turn + 1.0f) + std::sin(10.0f * turn + 2.0f);
    }
    case tBottomShape::flat: return 30.0f;
    case tBottomShape::slope: return n > 1 ? 15.0f + 30.0f * f32(i) / f32(n - 1) : 15.0f;
    case tBottomShape::step: return i < n / 2 ? 20.0f : 40.0f;
    }
    return 30.0f;
}

void ProfileRecord(const tBottomProfile& profile, int i, int n, int count, tSonarLogRecord& record,
                   std::vector<u8>& samples) {
    const f32 depth = ProfileDepth(profile.shape, i, n);
    record = tSonarLogRecord{};
    record.rangeStart = 0.0f;
    record.rangeEnd = kProfileRange;
    record.sensors[0] = {1, 10.0f + 0.5f * std::sin(f32(i) / 100.0f)};
    record.sensors[kSonarLogWaterSpeed] = {1, 4.0f};
    record.depth = depth;
    record.depthValid = 1;

    samples.assign(size_t(count), 0);
    const int clutter = SampleAt(kClutterFeet, count);
    for (int s = 0; s < count; ++s) {
        // Surface clutter dying away over the first feet, then faint speckle.
        const int v = s < clutter ? 250 - 230 * s / clutter - Jitter(i, s, 60) : Jitter(i, s, 12);
        Raise(samples, s, v);
    }
    if (profile.fish) DrawFish(profile.shape, i, n, count, samples);
    DrawBottom(i, depth, count, samples);
}
