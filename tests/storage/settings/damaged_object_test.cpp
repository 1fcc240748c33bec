// A damaged object in the settings image costs only its own record: a flipped bit in its
// length must not hide the whole objects at the page starts within the length it claims,
// neither at load nor when a compaction later erases its block. The image is checked with
// a parser of this test's own, independent of the store's scan.
#include "settings_image_run.h"
#include "settings_workload.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace damaged_object_test {

using namespace imagetest;

namespace {

// The (record, instance) pairs of the whole record objects at page starts: magic 0x5A,
// type 7, a length that fits, and the check value (one's complement of the byte sum).
std::set<std::pair<u32, u32>> WholeRecordObjects(const std::vector<u8>& image) {
    std::set<std::pair<u32, u32>> found;
    for (size_t at = 0; at + 6 <= image.size(); at += 512) {
        const u8* p = image.data() + at;
        const u32 length = p[2] | (p[3] << 8);
        if (p[0] != 0x5A || p[1] != 7 || length < 6 || length > 4090 || at + 6 + length > image.size()) continue;
        u32 sum = 0;
        for (u32 i = 0; i < 4 + length; ++i) sum += p[i];
        const u32 check = p[4 + length] | (p[5 + length] << 8);
        if (static_cast<u16>(~sum) != check) continue;
        found.insert({p[4] | (p[5] << 8), p[6] | (p[7] << 8)});
    }
    return found;
}

using tUnit = tSettingsRun;

const std::vector<u8> kSecond(40, 0x22);
const std::vector<u8> kThird(60, 0x33);

// Records 1/0 (1,000 bytes), 2/0 and 3/0, each at a page start; one flipped bit makes
// record 1's length claim 3,054 bytes instead of 1,006, over both others.
std::vector<u8> ImageWithADamagedLength() {
    tCraftedImage crafted;
    crafted.Put(0, kObjectTypeRecord, workload::RecordObjectData(1, std::vector<u8>(1000, 0x11)));
    crafted.Put(1024, kObjectTypeRecord, workload::RecordObjectData(2, kSecond));
    crafted.Put(1536, kObjectTypeRecord, workload::RecordObjectData(3, kThird));
    std::vector<u8> bytes = crafted.bytes();
    EXPECT_EQ(bytes[2] | (bytes[3] << 8), 1006);
    bytes[3] ^= 0x08;
    EXPECT_EQ(bytes[2] | (bytes[3] << 8), 3054);
    return bytes;
}

} // namespace

TEST(DamagedObject, AFlippedLengthBitLosesOnlyItsOwnRecordAtLoadAndAfterCompaction) {
    tMemoryImageFileSystem fs;
    fs.SetFile(kPath, ImageWithADamagedLength());
    const auto both = std::set<std::pair<u32, u32>>{{2, 0}, {3, 0}};
    ASSERT_EQ(WholeRecordObjects(*fs.GetFile(kPath)), both);
    {
        tUnit unit(fs);
        EXPECT_TRUE(unit.Read(1).empty());
        EXPECT_EQ(unit.Read(2), kSecond);
        EXPECT_EQ(unit.Read(3), kThird);
        // Saves of another record until the log has wrapped and a compaction has erased
        // the damaged object's block.
        std::vector<u8> filler(1500, 0x44);
        u32 saves = 0;
        while (unit.image.Tail() < kImageBlockSize && saves < 20000) {
            filler[0] = static_cast<u8>(saves); // a changed value is written anew
            ASSERT_EQ(unit.Save(4, filler), 0u);
            ++saves;
        }
        ASSERT_GE(unit.image.Tail(), kImageBlockSize) << "no compaction after " << saves << " saves";
        EXPECT_EQ(unit.Read(2), kSecond);
        EXPECT_EQ(unit.Read(3), kThird);
    }
    std::set<std::pair<u32, u32>> left = WholeRecordObjects(*fs.GetFile(kPath));
    EXPECT_TRUE(left.count({2, 0}) && left.count({3, 0})) << "moved before the erase";
    tUnit restarted(fs);
    EXPECT_EQ(restarted.Read(2), kSecond);
    EXPECT_EQ(restarted.Read(3), kThird);
    EXPECT_TRUE(restarted.Read(1).empty());
}

} // namespace damaged_object_test
