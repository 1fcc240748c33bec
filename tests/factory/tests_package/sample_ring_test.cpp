// The ring of one-second samples: where the first sample lands, how full it gets, and
// what each sample mode records.
#include "factory/tests_package/tests_package.h"

#include "kernel/heap.h"

#include <gtest/gtest.h>

namespace {

class SampleRingTest : public ::testing::Test {
protected:
    // The server's state is static and outlives a test, so it is rebuilt on both sides; each test
    // then starts with both indexes at 0.
    void SetUp() override { BuildTestsServer(); }
    void TearDown() override { BuildTestsServer(); }
};

TEST_F(SampleRingTest, KeepsAtMost479SamplesAndThe480thWriteMovesTheStartOn) {
    tTestsServer::SetSampleMode(kSampleZero);
    tTestsServer::RecordSample();
    EXPECT_EQ(tTestsServer::RingWriteIndex(), 1);
    EXPECT_EQ(tTestsServer::RingStartIndex(), 0);
    // With the write above this makes 1 + 478 = 479 samples, in slots 1 to 479, since the index
    // moves on before the sample is stored.
    for (u32 i = 2; i < kSampleRingSize; ++i) tTestsServer::RecordSample();
    EXPECT_EQ(tTestsServer::RingWriteIndex(), 479);
    EXPECT_EQ(tTestsServer::RingStartIndex(), 0);
    // The write index wraps onto the start index, which steps on to 1: the start slot itself holds
    // no counted sample, leaving 2 to 479 and 0.
    tTestsServer::RecordSample();
    EXPECT_EQ(tTestsServer::RingWriteIndex(), 0);
    EXPECT_EQ(tTestsServer::RingStartIndex(), 1);
    tTestsServer::RecordSample();
    EXPECT_EQ(tTestsServer::RingWriteIndex(), 1);
    EXPECT_EQ(tTestsServer::RingStartIndex(), 2);
}

TEST_F(SampleRingTest, EachModeRecordsItsOwnQuantity) {
    void* block = MemAlloc(1000);
    ASSERT_NE(block, nullptr);
    tTestsServer::SetSampleMode(kSampleHeapBytes);
    tTestsServer::RecordSample();
    // Nothing may allocate or free between the sample and this comparison.
    EXPECT_EQ(tTestsServer::RingSample(1), HeapBytesInUse());
    EXPECT_GE(tTestsServer::RingSample(1), 1000u);
    MemFree(block);
    tTestsServer::SetSampleMode(kSampleZero);
    // Changing the mode keeps the ring position, so this sample lands in slot 2.
    tTestsServer::RecordSample();
    EXPECT_EQ(tTestsServer::RingSample(2), 0u);
    // Out of the ring reads 0.
    EXPECT_EQ(tTestsServer::RingSample(kSampleRingSize), 0u);
}

} // namespace
