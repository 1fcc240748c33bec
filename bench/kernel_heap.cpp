// The firmware heap against glibc malloc on the same allocation mix: sizes from 16 B to
// 64 KiB (log-uniform, so small blocks dominate), lifetimes random (each step frees or
// fills a random slot of 1024).
#include "ratio.h"

#include "kernel/heap.h"

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

// Replays one list of steps, drawn once from a fixed seed, through two allocators. RunMix takes
// the allocate and free functions as template parameters, so both sides run the same loop over the
// same steps. Slots are empty at the start and end of each iteration, which keeps the iterations
// alike.
constexpr u32 kSlots = 1024;
constexpr u32 kSteps = 200000;

struct tStep {
    u32 slot;
    u32 size;
};

const std::vector<tStep>& Mix() {
    static const std::vector<tStep> steps = [] {
        std::mt19937 rng(12345);
        // The exponent is uniform, not the size: 10.5 gives 1448 bytes, and about half the draws
        // fall below 1 KiB.
        std::uniform_real_distribution<double> logSize(4.0, 16.0); // 2^4 .. 2^16 bytes
        std::vector<tStep> out;
        out.reserve(kSteps);
        for (u32 i = 0; i < kSteps; ++i)
            out.push_back({u32(rng() % kSlots), u32(std::exp2(logSize(rng)))});
        return out;
    }();
    return steps;
}

template <void* (*Alloc)(size_t), void (*Free)(void*)>
void RunMix(benchmark::State& state) {
    const std::vector<tStep>& steps = Mix();
    std::vector<void*> slots(kSlots, nullptr);
    for (auto _ : state) {
        for (const tStep& step : steps) {
            void*& slot = slots[step.slot];
            // The slot's state decides what a step does, and its size counts only when the slot is
            // empty. After a failed allocation the slot stays null, so the next step on it
            // allocates again.
            if (slot) {
                Free(slot);
                slot = nullptr;
            } else {
                slot = Alloc(step.size);
                // The volatile write touches the block and cannot be optimised away.
                if (slot) static_cast<volatile u8*>(slot)[0] = 1;
            }
        }
        // Without this drain the next iteration would begin with filled slots and turn allocations
        // into frees.
        for (void*& slot : slots) {
            if (slot) Free(slot);
            slot = nullptr;
        }
    }
    state.SetItemsProcessed(state.iterations() * i64(steps.size()));
}

void* HostMalloc(size_t n) { return std::malloc(n); }
void HostFree(void* p) { std::free(p); }

void BM_HeapMix(benchmark::State& state) { RunMix<MemAlloc, MemFree>(state); }
void BM_MallocMix(benchmark::State& state) { RunMix<HostMalloc, HostFree>(state); }

BENCHMARK(BM_HeapMix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MallocMix)->Unit(benchmark::kMillisecond);

} // namespace

FF_BENCHMARK_MAIN({"heap_mix", "BM_HeapMix", "BM_MallocMix", "malloc"});
