// Deterministic crash sweep: the process "dies" at a write of a scenario (with a random
// part of that write on the medium); the next start must find every record with its
// acknowledged or its in-flight content, never corrupt, never lost.
//
// A run dies at a sample of the writes, one from each stretch of equal length (fewer
// under the sanitizers); FF_CRASH_SWEEP=full dies at every single write, FF_CRASH_SWEEP=n
// at n of them (scripts/crash-sweep runs the full sweep).
#include "image_test_support.h"
#include "settings_workload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace crash_sweep_test {

using namespace imagetest;
using workload::tExpectation;

namespace {

// The sweep makes and drops many 4 MB files: keep them on the heap rather than in fresh
// mappings, whose page faults would dominate the run time.
[[maybe_unused]] const int kHeapTuned = [] {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    return 0;
}();

struct tScenario {
    std::vector<u8> base;
    std::map<u32, tExpectation> expected;
    u32 saves;
};

class CrashSweep : public ::testing::Test {
protected:
    // Runs the scenario until it ends or the file system crashes; keeps the expectations.
    static void Run(tMemoryImageFileSystem& fs, u32 saves, std::map<u32, tExpectation>* expected,
                    std::vector<u32>* compactions = nullptr) {
        tPersistant image;
        tDataStore store(image);
        store.SetImage(fs, kPath);
        store.EnsureLoaded();
        for (u32 i = 0; i < saves && !fs.Crashed(); ++i) {
            const u32 record = (i * 7) % 40;
            tExpectation& e = (*expected)[record];
            if (i % 11 == 10) {
                // Now and then a record goes away.
                e.deleting = true;
                store.DeleteRecord(record);
                if (fs.Crashed()) return;
                e = tExpectation{};
                continue;
            }
            const u32 generation = static_cast<u32>(std::max<i64>(e.acknowledged, e.inFlight) + 1);
            const auto content = workload::MakeContent(record, generation, 3000 + (i * 1237) % 1085);
            ASSERT_EQ(store.WriteItem(record, 0, content.data(), static_cast<u32>(content.size())), 0u);
            e.inFlight = generation;
            const u32 tailBefore = image.Tail();
            const u32 result = store.SaveItem(record, 0);
            if (fs.Crashed()) return;
            ASSERT_EQ(result, 0u) << "save " << i;
            e.acknowledged = generation;
            e.inFlight = -1;
            if (compactions && image.Tail() != tailBefore) compactions->push_back(i);
        }
    }

    static std::string Recover(tMemoryImageFileSystem& fs, const std::map<u32, tExpectation>& expected,
                               bool goOn) {
        fs.Revive();
        tPersistant image;
        tDataStore store(image);
        store.SetImage(fs, kPath);
        std::string fault = workload::Verify(store, expected);
        if (!fault.empty()) return fault;
        // Temporaries the dead process was writing are gone once the image is open again.
        for (const std::string& name : fs.FileNames()) {
            if (name != kPath) return "left behind: " + name;
        }
        if (!goOn) return {};
        // The recovered image goes on working: save some records again and reload.
        std::map<u32, tExpectation> after;
        for (u32 record = 0; record < 40; ++record) {
            u8 buffer[tDataStore::kMaxContent];
            u32 n = 0;
            if (store.ReadItem(record, 0, buffer, sizeof buffer, &n) != 0) continue;
            after[record].acknowledged = workload::CheckContent(buffer, n);
            if (record % 8 != 0) continue;
            const auto content = workload::MakeContent(record, 1000 + record, 8 + record * 50);
            store.WriteItem(record, 0, content.data(), static_cast<u32>(content.size()));
            if (store.SaveItem(record, 0) != 0) return "save after recovery failed";
            after[record].acknowledged = 1000 + record;
        }
        tPersistant again;
        tDataStore reloaded(again);
        reloaded.SetImage(fs, kPath);
        image.Close();
        return workload::Verify(reloaded, after);
    }

    // How many of the writes a sweep dies at.
    static u64 Rounds(u64 writes) {
#if defined(FF_TSAN)
        u64 rounds = 8;
#elif defined(FF_ASAN)
        u64 rounds = 24;
#else
        u64 rounds = 64;
#endif
        if (const char* env = std::getenv("FF_CRASH_SWEEP")) {
            rounds = std::strcmp(env, "full") == 0 ? writes : std::strtoull(env, nullptr, 10);
        }
        return std::clamp<u64>(rounds, 1, writes);
    }

    static void Sweep(const tScenario& scenario) {
        // A clean run first, to count the writes.
        tMemoryImageFileSystem clean;
        clean.SetFile(kPath, scenario.base);
        auto expected = scenario.expected;
        Run(clean, scenario.saves, &expected);
        const u64 writes = clean.Mutations();
        ASSERT_GT(writes, 0u);
        const u64 rounds = Rounds(writes);
        for (u64 k = 0; k < rounds; ++k) {
            // One write of the k-th stretch; the last round dies at the last write.
            const u64 from = k * writes / rounds;
            const u64 to = (k + 1) * writes / rounds;
            const u64 n = k + 1 == rounds ? writes : from + 1 + (k * 2654435761u) % (to - from);
            tMemoryImageFileSystem fs;
            fs.SetFile(kPath, scenario.base);
            fs.CrashAtMutation(n, n * 31 + 7);
            auto e = scenario.expected;
            Run(fs, scenario.saves, &e);
            ASSERT_TRUE(fs.Crashed()) << n;
            const std::string fault = Recover(fs, e, n % 4 == 0 || k + 1 == rounds);
            ASSERT_TRUE(fault.empty()) << "crash at write " << n << " of " << writes << ": " << fault;
        }
    }
};

TEST_F(CrashSweep, SavesThroughAWrapAndACompaction) {
    // 400 KB free, the head 16 KB before the image end, most of the log deleted.
    tScenario s;
    s.base = workload::CraftedLog(0x60000, 0x3FC000, &s.expected);
    s.saves = 45;
    // The scenario really wraps and compacts.
    {
        tMemoryImageFileSystem fs;
        fs.SetFile(kPath, s.base);
        auto expected = s.expected;
        std::vector<u32> compactions;
        Run(fs, s.saves, &expected, &compactions);
        tPersistant image;
        ASSERT_TRUE(image.Open(fs, kPath));
        image.Scan(nullptr);
        EXPECT_LT(image.Head(), 0x100000u);
        EXPECT_FALSE(compactions.empty());
        EXPECT_NE(image.Tail(), 0x60000u);
    }
    Sweep(s);
}

TEST_F(CrashSweep, LoadThatRewritesTheImage) {
    // Only 288 KB free: the load compacts the whole image through a temporary file.
    tScenario s;
    s.base = workload::CraftedLog(0x40000, 0x3F8000, &s.expected);
    s.saves = 6;
    Sweep(s);
}

} // namespace

} // namespace crash_sweep_test
