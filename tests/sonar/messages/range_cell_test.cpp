// Range-cell notices: each subscriber's own sample count, bounds scaled toward zero, the
// row resampled by nearest sample.
#include "sonar_messages_fixture.h"

namespace range_cell_test {

using namespace sonartest;

namespace {

// Row i holds i / 8, so that sample j of a 240-sample row is j.
std::vector<u8> Ramp() {
    std::vector<u8> row(kSonarRangeCellRows);
    // The last row, 1919, holds 239, so no value wraps in a byte.
    for (i32 i = 0; i < kSonarRangeCellRows; ++i) row[size_t(i)] = u8(i / 8);
    return row;
}

} // namespace

// Runs each count through a subscription and a mailbox of its own, then checks the scaled bounds
// and the sample count of the one notice that arrives.
TEST_F(SonarMessages, RangeCellsFollowEachSubscribersCount) {
    struct tCase {
        u32 countWord;
        u16 start, end;
        u16 wantStart, wantEnd, wantCount;
    };
    // A bound becomes bound x count / 1920 with the fraction dropped: for 240 samples, 960 gives
    // 120 and 1919 gives 239 (239.875). Counts above 1920 fall back to the full row, and a count
    // of 0 still brings a notice, with no samples.
    const tCase cases[] = {
        {240, 960, 1919, 120, 239, 240},
        {0xFFFF, 960, 1919, 960, 1919, 1920}, // -1: the full row
        {0xFFFFFFFF, 5, 6, 5, 6, 1920},       // -1 as a word
        {1920, 0, 1919, 0, 1919, 1920},
        {4000, 1, 2, 1, 2, 1920},
        {1919, 1919, 1919, 1918, 1918, 1919}, // 1919 * 1919 / 1920 = 1918.0005
        {1, 1919, 1919, 0, 0, 1},
        {0, 100, 200, 0, 0, 0},
    };
    std::vector<u8> row = Ramp();
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.countWord);
        tMailbox& box = NewBox();
        ASSERT_TRUE(lists_->AddRangeCellClient(7, box.Id(), c.countWord, 0));
        tSonarRangeCells cells{row.data(), 3, c.start, c.end, 10.0f, 80.0f, 2, 1};
        lists_->BroadcastRangeCells(cells);
        // The notice is already queued, so removing the subscriber does not lose it. Without the
        // removal the list would be full after three cases and the fourth add would be refused.
        ASSERT_TRUE(lists_->Remove(tSonarNotice::RangeCell, 7, box.Id()));

        std::vector<tMessageRef<>> got = Drain(box);
        ASSERT_EQ(got.size(), 1u);
        const auto& n = As<tMsgSNRangeCellUpdate>(got[0], kMsgSNRangeCellUpdate);
        EXPECT_EQ(n.code, 7);
        EXPECT_EQ(n.flag, 3);
        EXPECT_EQ(n.cellStart, c.wantStart);
        EXPECT_EQ(n.cellEnd, c.wantEnd);
        EXPECT_EQ(n.rangeStart, 10.0f);
        EXPECT_EQ(n.rangeEnd, 80.0f);
        EXPECT_EQ(n.alternateIndex, 2u);
        EXPECT_EQ(n.channelIndex, 1u);
        ASSERT_EQ(n.sampleCount, c.wantCount);
        // Only a full row can be compared byte for byte; for smaller counts this test checks just
        // the bounds and the count.
        if (c.wantCount == kSonarRangeCellRows) {
            EXPECT_EQ(std::vector<u8>(n.samples.Data(), n.samples.Data() + c.wantCount), row) << "the row as it is";
        }
    }
}

TEST_F(SonarMessages, ShrunkRowTakesTheNearestSamples) {
    tMailbox& small = NewBox();
    tMailbox& large = NewBox();
    lists_->AddRangeCellClient(1, small.Id(), 240, 0);
    // This comes to 1919, one short of the full row, so the second subscriber's count differs from
    // both the row's and the first one's.
    lists_->AddRangeCellClient(2, large.Id(), 3840 / 2 - 1, 0);
    std::vector<u8> row = Ramp();
    lists_->BroadcastRangeCells({row.data(), 0, 960, 1919, 0, 100, 0, 0});

    std::vector<tMessageRef<>> got = Drain(small);
    ASSERT_EQ(got.size(), 1u);
    const auto& n = As<tMsgSNRangeCellUpdate>(got[0], kMsgSNRangeCellUpdate);
    ASSERT_EQ(n.sampleCount, 240);
    // Rows 8j to 8j + 7 all hold j, so sample j must be j whichever of those eight rows is taken.
    for (u16 j = 0; j < 240; ++j) ASSERT_EQ(n.samples.Data()[j], j) << j;

    // Each subscriber has a copy of its own: changing one leaves the other and the row.
    n.samples.Data()[0] = 200;
    // Reassigning the vector drops the reference that held the first message, so n must not be
    // read from here on.
    got = Drain(large);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(As<tMsgSNRangeCellUpdate>(got[0], kMsgSNRangeCellUpdate).samples.Data()[0], 0);
    EXPECT_EQ(row[0], 0);
}

TEST_F(SonarMessages, TheNoiseFloorAndTheLockGoWithTheRow) {
    tMailbox& full = NewBox();
    tMailbox& small = NewBox();
    lists_->AddRangeCellClient(1, full.Id(), 0xFFFF, 0);
    lists_->AddRangeCellClient(2, small.Id(), 240, 0);
    // A flat row of 9 differs from the ramp used as the floor, so sending the row in the floor's
    // place would fail the comparisons.
    std::vector<u8> row(kSonarRangeCellRows, 9);
    std::vector<u8> floor = Ramp();
    tSonarRangeCells cells{row.data(), 0, 0, 1000, 0, 100, 0, 0};
    cells.noiseFloor = floor.data();
    cells.bottomLocked = 1;
    lists_->BroadcastRangeCells(cells);

    std::vector<tMessageRef<>> got = Drain(full);
    ASSERT_EQ(got.size(), 1u);
    const auto& whole = As<tMsgSNRangeCellUpdate>(got[0], kMsgSNRangeCellUpdate);
    EXPECT_EQ(whole.bottomLocked, 1);
    ASSERT_FALSE(whole.noiseFloor.IsNull());
    EXPECT_EQ(std::vector<u8>(whole.noiseFloor.Data(), whole.noiseFloor.Data() + kSonarRangeCellRows), floor);
    got = Drain(small);
    ASSERT_EQ(got.size(), 1u);
    const auto& shrunk = As<tMsgSNRangeCellUpdate>(got[0], kMsgSNRangeCellUpdate);
    ASSERT_EQ(shrunk.sampleCount, 240);
    for (u16 j = 0; j < 240; ++j) ASSERT_EQ(shrunk.noiseFloor.Data()[j], j) << "resampled as the row is: " << j;

    // No floor handed: every level 0; an unlocked column says so.
    cells.noiseFloor = nullptr;
    cells.bottomLocked = 0;
    lists_->BroadcastRangeCells(cells);
    got = Drain(full);
    ASSERT_EQ(got.size(), 1u);
    const auto& bare = As<tMsgSNRangeCellUpdate>(got[0], kMsgSNRangeCellUpdate);
    EXPECT_EQ(bare.bottomLocked, 0);
    EXPECT_EQ(std::vector<u8>(bare.noiseFloor.Data(), bare.noiseFloor.Data() + kSonarRangeCellRows),
              std::vector<u8>(kSonarRangeCellRows, 0));
    // The second broadcast reached this mailbox too; its notice is taken out unread.
    Drain(small);
}

} // namespace range_cell_test
