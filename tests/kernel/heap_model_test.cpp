// Randomised allocate / free / resize runs against a simple model: every live block keeps
// its contents, no two blocks overlap, and the allocator's own invariants hold. In the
// asan build the poisoning is checked too.
#include "heap_test_arena.h"

#include "kernel/heap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>

#if defined(FF_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// The size is the one requested, not the chunk's usable size, which may be larger.
struct tLiveBlock {
    size_t size;
    u8 fill;
};

class tModel {
public:
    explicit tModel(tHeapCore& core) : core_(core) {}

    void Add(u8* p, size_t n, u8 fill) {
        ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
        // Blocks already in the map are disjoint, so checking the nearest one on each side is
        // enough. This must precede the memset, which would overwrite an overlapped neighbour.
        auto after = live_.lower_bound(p);
        if (after != live_.end()) {
            ASSERT_LE(p + n, after->first) << "overlaps the next block";
        }
        if (after != live_.begin()) {
            auto before = std::prev(after);
            ASSERT_LE(before->first + before->second.size, p) << "overlaps the block in front";
        }
        std::memset(p, fill, n);
        live_[p] = {n, fill};
#if defined(FF_ASAN)
        // A 32-byte chunk has 24 usable bytes: a request for 20 must find byte 20 poisoned, while
        // one for 24 leaves no slack to test.
        if (n < core_.ChunkSize(p) - 8) {
            EXPECT_TRUE(__asan_address_is_poisoned(p + n));
        }
        if (n > 0) {
            EXPECT_FALSE(__asan_address_is_poisoned(p + n - 1));
        }
#endif
    }

    // Compares at most n bytes, so SIZE_MAX means the whole block.
    void Verify(u8* p, size_t n) const {
        const tLiveBlock& block = live_.at(p);
        for (size_t i = 0; i < n && i < block.size; ++i)
            ASSERT_EQ(p[i], block.fill) << "byte " << i << " of a block of " << block.size;
    }

    // Call this before the block is freed, because it still reads the contents. A failed assertion
    // leaves only Verify, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop.
    void Remove(u8* p) {
        Verify(p, SIZE_MAX);
        live_.erase(p);
    }

    // The map must not be empty, or size() - 1 would wrap.
    u8* Pick(std::mt19937& rng) const {
        auto it = live_.begin();
        std::advance(it, std::uniform_int_distribution<size_t>(0, live_.size() - 1)(rng));
        return it->first;
    }

    std::map<u8*, tLiveBlock> live_;
    tHeapCore& core_;
};

// About 60% of sizes are below 128, 30% below 2048 and 10% below 65536; zero can come from each
// range.
size_t RandomSize(std::mt19937& rng) {
    u32 kind = rng() % 100;
    if (kind < 60) return rng() % 128;
    if (kind < 90) return rng() % 2048;
    return rng() % 65536;
}

void RunModel(u32 seed, int steps) {
    tTestArena arena(3 << 20);
    ASSERT_TRUE(arena.ok);
    tHeapCore& core = arena.core;
    tModel model(core);
    std::mt19937 rng(seed);
    u8 fill = 1;
    for (int step = 0; step < steps; ++step) {
        // 0 to 49 allocates, 50 to 84 frees, 85 to 99 resizes; with nothing live, each value
        // allocates.
        u32 op = rng() % 100;
        if (model.live_.empty() || op < 50) {
            size_t n = RandomSize(rng);
            auto* p = static_cast<u8*>(op % 7 == 0 ? core.AllocateZeroed(n, 1) : core.Allocate(n));
            if (!p) continue; // full for now
            if (op % 7 == 0) {
                for (size_t i = 0; i < n; ++i) ASSERT_EQ(p[i], 0);
            }
            ASSERT_NO_FATAL_FAILURE(model.Add(p, n, fill++));
        } else if (op < 85) {
            u8* p = model.Pick(rng);
            ASSERT_NO_FATAL_FAILURE(model.Remove(p));
            ASSERT_EQ(core.Free(p), tHeapCore::tFreeResult::kFreed);
#if defined(FF_ASAN)
            EXPECT_TRUE(__asan_address_is_poisoned(p));
#endif
        } else {
            u8* p = model.Pick(rng);
            size_t n = RandomSize(rng);
            // Copied by value, since the map entry is erased before the new block is added.
            tLiveBlock old = model.live_.at(p);
            auto* q = static_cast<u8*>(core.Reallocate(p, n));
            if (!q) {
                ASSERT_NO_FATAL_FAILURE(model.Verify(p, SIZE_MAX)); // kept as it was
                continue;
            }
            // Only the common prefix survives a resize: going from 20 to 50 bytes checks 20.
            for (size_t i = 0; i < n && i < old.size; ++i) ASSERT_EQ(q[i], old.fill) << i;
            // The old entry goes first, because q may equal p or overlap its old range and Add
            // would report that as a clash.
            model.live_.erase(p);
            ASSERT_NO_FATAL_FAILURE(model.Add(q, n, fill++));
        }
        if (step % 97 == 0) {
            // Check returns null when the heap is consistent, otherwise a text saying what is
            // wrong.
            const char* why = core.Check();
            ASSERT_TRUE(why == nullptr) << why << " at step " << step;
        }
    }
    while (!model.live_.empty()) {
        u8* p = model.live_.begin()->first;
        ASSERT_NO_FATAL_FAILURE(model.Remove(p));
        core.Free(p);
    }
    EXPECT_EQ(core.BytesInUse(), 0u);
    EXPECT_TRUE(arena.FreeChunks().empty()); // all joined the top again
    EXPECT_HEAP_CONSISTENT(core);
}

} // namespace

TEST(HeapModel, RandomRunsKeepContentsAndInvariants) {
    // Fixed seeds let a failing run be repeated, and the trace names the seed.
    for (u32 seed : {1u, 2u, 3u, 20261212u}) {
        SCOPED_TRACE(seed);
        ASSERT_NO_FATAL_FAILURE(RunModel(seed, 6000));
    }
}

#if defined(FF_ASAN)
TEST(HeapModelDeathTest, FirmwareOverflowAndUseAfterFreeAreCaught) {
    auto overflow = [] {
        // Volatile keeps the compiler from dropping a store that nobody reads.
        auto* p = static_cast<volatile u8*>(MemAlloc(20));
        p[20] = 1;
    };
    EXPECT_DEATH(overflow(), "use-after-poison");
    auto useAfterFree = [] {
        auto* p = static_cast<volatile u8*>(MemAlloc(100));
        MemFree(const_cast<u8*>(p));
        p[0] = 1;
    };
    EXPECT_DEATH(useAfterFree(), "use-after-poison");
}
#endif
