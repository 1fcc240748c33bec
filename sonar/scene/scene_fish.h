// The fish of the built-in scene: arches a few samples thick that pass under the boat
// over a handful of columns, sized so that the fish detector at default settings sorts
// them into each of its four size classes during one loop.
#pragma once

#include "kernel/random.h"
#include "kernel/types.h"

struct tSceneFish {
    i32 firstColumn;
    i32 columns;   // 6..14
    i32 sample;    // top of the echo in the middle column
    i32 thickness; // 3..6 samples
    i32 peak;      // echo strength in the middle of the arch
    i32 sizeClass; // the class the detector is meant to give it
};

// How far (in samples) the ends of an arch lie below its middle.
inline constexpr i32 kFishArchDrop = 4;

const tSceneFish* SceneFish(i32* count);

// Top sample of a fish's echo in one of its columns (`column` within the fish's span).
i32 SceneFishTop(const tSceneFish& fish, i32 column);

// Draws every fish that crosses `counter` into the 960-sample column (kept where
// stronger than what is there), with a little noise from `random`.
void DrawSceneFish(i32 counter, tRandom& random, u8* column);
