// Synthetic raw sonar columns for the depth finder's tests: a surface ring-down, a
// bottom echo of chosen strength and thickness, noise, a double echo, clutter and fish.
#pragma once

#include "kernel/types.h"
#include "sonar/processing/sample_processor.h"

#include <algorithm>
#include <array>
#include <cstdint>

using tRawColumn = std::array<u8, kProcessorSamples>;

struct tSyntheticBottom {
    i32 sample = 800;     // where the bottom echo starts
    i32 strength = 200;   // its peak byte
    i32 thickness = 60;   // samples of echo below its start
    i32 noise = 0;        // noise bytes 0..noise
    bool doubleEcho = false; // a weaker second echo at twice the depth
    i32 clutterAt = 0;    // a mid-water band of clutter (0: none)
    i32 fishAt = 0;       // a small strong target (0: none)
    u32 seed = 1;
};

inline tRawColumn SyntheticColumn(const tSyntheticBottom& b) {
    tRawColumn c{};
    u32 state = b.seed * 2654435761u + 12345u;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7FFF;
    };
    for (i32 i = 0; i < kProcessorSamples; ++i) c[i] = u8(b.noise > 0 ? next() % u32(b.noise + 1) : 0);
    // Ring-down near the transducer.
    for (i32 i = 0; i < 40; ++i) c[i] = u8(std::max<i32>(c[i], 250 - i * 5));
    auto echo = [&c](i32 start, i32 strength, i32 thickness) {
        for (i32 i = 0; i < thickness && start + i < kProcessorSamples; ++i) {
            const i32 rise = std::min(i * 100, strength);
            const i32 fall = strength - (strength / 2) * i / std::max(thickness, 1);
            c[start + i] = u8(std::max<i32>(c[start + i], std::min(rise, fall)));
        }
    };
    echo(b.sample, b.strength, b.thickness);
    if (b.doubleEcho) echo(2 * b.sample, b.strength / 2, b.thickness);
    if (b.clutterAt > 0)
        for (i32 i = b.clutterAt; i < b.clutterAt + 80; ++i) c[i] = u8(std::max<i32>(c[i], 40 + next() % 30));
    if (b.fishAt > 0) echo(b.fishAt, std::min(b.strength, 160), 12);
    return c;
}
