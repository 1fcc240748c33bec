// The fixed scratch arena that serves every memory request of one decode of the image
// glue. Blocks are handed out in order and never freed one by one; the whole arena is
// dropped at once when the decode ends.
#pragma once

#include "kernel/types.h"

// The allocation call-back's context.
struct J2kScratchArena {
    u8* base = nullptr;   // 16-byte aligned
    u8* limit = nullptr;  // base + arena size
    u8* cursor = nullptr; // next free byte; the base when no decode runs
    bool exhausted = false; // a request failed: every later one fails until the reset
};

inline constexpr u32 kJ2kArenaAlign = 16;

// A block of `size` bytes rounded up to 16 (so 8-byte fields stay aligned), or null when
// it does not fit; the cursor then stays where it is and every further request fails
// until J2kArenaReset. A request for 0 bytes takes 16.
void* J2kArenaAlloc(u32 size, void* context);
// Blocks are not freed one by one: does nothing and returns 0.
i32 J2kArenaFree(void* block, void* context);
// Drops every block: the cursor goes back to the base and requests succeed again.
void J2kArenaReset(J2kScratchArena& arena);
