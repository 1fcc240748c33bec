// Handles on different threads decode independently.
#include <gtest/gtest.h>

#include <thread>

#include "tests/j2k/decode/decode_both.h"
#include "tests/j2k/support/corpus.h"

namespace {

// Each stream is decoded alone first, and those results are the reference for the threaded ones.
TEST(DecodeThreads, FourHandlesOnFourThreadsGiveTheSerialResults) {
    const char* const names[] = {"tiles.j2k", "irreversible.j2k", "precincts.j2k", "mode_63.jp2"};
    std::vector<tBytes> streams;
    std::vector<tDecoded> serial;
    for (const char* name : names) {
        streams.push_back(CorpusStream(name));
        serial.push_back(OursDecode(streams.back()));
        ASSERT_EQ(serial.back().result, 0) << name;
    }
    // Sized before the threads start, so each thread writes its own element without a lock and
    // nothing reallocates.
    std::vector<tDecoded> parallel(streams.size());
    std::vector<std::thread> threads;
    // The index is captured by value because the loop changes it while earlier threads run.
    for (size_t i = 0; i < streams.size(); ++i)
        threads.emplace_back([&, i] {
            // The second round overwrites the first, so the comparison sees the later result.
            for (int round = 0; round < 2; ++round)
                parallel[i] = OursDecode(streams[i]);
        });
    // The results may be read only after every join.
    for (std::thread& t : threads)
        t.join();
    for (size_t i = 0; i < streams.size(); ++i) {
        ASSERT_EQ(parallel[i].result, 0) << names[i];
        ASSERT_EQ(parallel[i].channels.size(), serial[i].channels.size()) << names[i];
        for (size_t c = 0; c < serial[i].channels.size(); ++c)
            EXPECT_EQ(parallel[i].channels[c].samples, serial[i].channels[c].samples)
                << names[i] << " " << c;
    }
}

} // namespace
