// A small allocator core over a test buffer, handed back (poisoning lifted) at the end.
#pragma once

#include "kernel/heap_core.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Owns both the buffer and the core that manages it. A test should look at `ok` before it uses the
// core, since a failed Init is only recorded there.
struct tTestArena {
    explicit tTestArena(size_t bytes, u32 pageSize = 4096)
        : buffer(new u8[bytes + 16]), size(bytes + 16) {
        ok = core.Init(buffer.get(), size, pageSize);
    }
    // Runs before the members are destroyed, so the buffer still exists while the core lets go of
    // it.
    ~tTestArena() { core.Release(); }

    struct tChunk {
        const void* payload;
        u32 size;
        bool inUse;
    };
    // A snapshot in the order of the walk; the next allocation or free makes it stale.
    std::vector<tChunk> Chunks() const {
        std::vector<tChunk> out;
        core.ForEachChunk(
            [](void* ctx, const void* payload, u32 size, bool inUse) {
                // The callback captures nothing, so the vector travels through the context
                // pointer.
                static_cast<std::vector<tChunk>*>(ctx)->push_back({payload, size, inUse});
            },
            &out);
        return out;
    }
    std::vector<tChunk> FreeChunks() const {
        std::vector<tChunk> out;
        for (const tChunk& c : Chunks())
            if (!c.inUse) out.push_back(c);
        return out;
    }

    std::unique_ptr<u8[]> buffer;
    size_t size;
    tHeapCore core;
    bool ok = false;
};

// Check is called once and its text is kept for the failure message; null means consistent.
#define EXPECT_HEAP_CONSISTENT(core)                                                     \
    do {                                                                                 \
        const char* why = (core).Check();                                                \
        EXPECT_TRUE(why == nullptr) << why;                                              \
    } while (0)
