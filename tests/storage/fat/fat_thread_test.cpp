// The file-system lock: tasks on several threads work on one volume at once.
#include "storage/fat/fat.h"
#include "storage/fat/fat_lock.h"
#include "tests/support/fat_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace fat_thread_test {

using namespace fattest;

namespace {

// Four threads write, read back and partly delete files in one shared directory, and their
// failures are counted and checked after the join.
TEST(FatThreads, ConcurrentFileWorkStaysConsistent) {
    FormattedCard card(16384);
    ASSERT_TRUE(card.mounted);
    ASSERT_TRUE(FatMakeDirectory("A:\\SHARED"));
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop goes on changing it while the threads run.
        threads.emplace_back([t, &failures] {
            for (int round = 0; round < 6; ++round) {
                char path[64];
                std::snprintf(path, sizeof path, "A:\\SHARED\\Thread %d round %d.bin", t, round);
                // Length and seed depend on thread and round, so data from another thread's file
                // shows up in the comparison.
                std::vector<u8> data = Pattern(3000 + 700 * t + round, u32(t * 100 + round));
                std::vector<u8> back;
                if (!PutFile(path, data, 333) || !GetFile(path, &back) || back != data) ++failures;
                if (round % 2 && !FatDelete(path)) ++failures;
                FatGetFreeBytes(0);
            }
        });
    }
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(failures.load(), 0);
    // Rounds 1, 3 and 5 are deleted, which leaves rounds 0, 2 and 4 from each thread.
    EXPECT_EQ(List("A:\\SHARED\\*").size(), 4u * 3u);
}

} // namespace

} // namespace fat_thread_test
