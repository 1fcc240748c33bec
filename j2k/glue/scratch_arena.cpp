/*
 * Serves blocks by moving one cursor forward through a fixed memory range, and takes them all back
 * by resetting it.
 */
#include "j2k/glue/scratch_arena.h"

void* J2kArenaAlloc(u32 size, void* context) {
    auto* arena = static_cast<J2kScratchArena*>(context);
    if (!arena || !arena->cursor || arena->exhausted) return nullptr;
    // Worked in 64 bits so that sizes near 2^32 do not wrap to a small block; 17 becomes 32.
    u64 rounded = (u64(size ? size : 1) + kJ2kArenaAlign - 1) & ~u64(kJ2kArenaAlign - 1);
    u64 room = u64(arena->limit - arena->cursor);
    if (rounded > room) {
        arena->exhausted = true;
        return nullptr;
    }
    u8* block = arena->cursor;
    arena->cursor += rounded;
    return block;
}

i32 J2kArenaFree(void*, void*) { return 0; }

void J2kArenaReset(J2kScratchArena& arena) {
    arena.cursor = arena.base;
    arena.exhausted = false;
}
