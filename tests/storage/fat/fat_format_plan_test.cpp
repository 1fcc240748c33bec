// Format layouts: geometry, the cluster-size table, and FAT type and size.
#include "storage/fat/fat.h"
#include "storage/fat/fat_format_plan.h"

#include <gtest/gtest.h>

namespace {

TEST(FatFormatPlan, ClusterSizeRowsFollowTheTable) {
    struct { u32 total; u32 spc; } rows[] = {
        {2880, 8},     {16384, 8},    {16385, 8},    {32768, 8},    {262144, 8},   {524288, 8},
        {524289, 16},  {1048576, 16}, {1048577, 32}, {2097152, 32}, {2097153, 64}, {4194304, 64},
        {4194305, 64}, {0xFFFFFFFF, 64},
    };
    for (auto& r : rows) {
        u32 spc, root;
        FatClusterSizeFor(r.total, &spc, &root);
        EXPECT_EQ(spc, r.spc) << r.total;
        EXPECT_EQ(root, 512u);
    }
}

TEST(FatFormatPlan, GeometryOfTheTwoKinds) {
    FatGeometry g;
    ASSERT_TRUE(FatGeometryFor(kFatDeviceTypeMmc, 65536 + 63, &g));
    EXPECT_EQ(g.cylinders, 1024u);
    EXPECT_EQ(g.totalSectors, 65536u);
    EXPECT_EQ(g.volumeSectors, 65440u);
    ASSERT_TRUE(FatGeometryFor(kFatDeviceTypeAta, 2 * 4096, &g));
    EXPECT_EQ(g.volumeSectors, 8192u - 17 * 256);
    // One cylinder of the drive geometry leaves nothing: refused, not wrapped.
    EXPECT_FALSE(FatGeometryFor(kFatDeviceTypeAta, 4096, &g));
    EXPECT_FALSE(FatGeometryFor(kFatDeviceTypeMmc, 63, &g));
    EXPECT_FALSE(FatGeometryFor(2, 1 << 20, &g));
}

struct PlanCase {
    u32 volumeSectors;
    u32 spc;
    bool allowFat32;
    bool ok;
    u16 type;
    u32 fatSectors;
    u32 clusters;
};

TEST(FatFormatPlan, TypesAndFatSizes) {
    const PlanCase cases[] = {
        // 1024 cylinders of the card geometry: FAT16, the plain FAT size.
        {65440, 8, false, true, kFatType16, 32, 8167},
        // 2880-sector card: FAT12.
        {2784, 8, false, true, kFatType12, 2, 343},
        // 8320 sectors: the plain rule's FAT is one entry short; one more sector.
        {8224, 8, false, true, kFatType12, 4, 1022},
        // 32832 sectors: FAT12 with 4084 clusters, the largest FAT12.
        {32736, 8, false, true, kFatType12, 12, 4084},
        // 32896..33024 sectors: the plain rule says FAT12, the count says FAT16.
        {32800, 8, false, true, kFatType16, 17, 4091},
        {32864, 8, false, true, kFatType16, 17, 4099},
        {32928, 8, false, true, kFatType16, 17, 4107},
        // 1 GiB card: the plain rule asks for FAT32; FAT16 holds it.
        {2097056, 32, false, true, kFatType16, 256, 65515},
        // A card beyond FAT16 is refused (4 GiB: 65525 clusters even with FAT16's FAT).
        {4194208, 64, false, false, 0, 0, 0},
        {8388512, 64, false, false, 0, 0, 0},
        // 1025 cylinders of the drive geometry: too few clusters for FAT32: FAT16.
        {4194048, 64, true, true, kFatType16, 256, 65523},
        // 1026 cylinders: FAT32.
        {4198144, 64, true, true, kFatType32, 513, 65579},
        {8384256, 64, true, true, kFatType32, 1024, 130971},
        // Counts between two types are cut to the smaller type's largest.
        {32740, 8, false, true, kFatType12, 12, 4084},
        {4194400, 64, true, true, kFatType16, 256, 65524},
        // Too small for anything.
        {40, 8, true, false, 0, 0, 0},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.volumeSectors);
        FatFormatPlan plan;
        bool ok = FatPlanLayout(c.volumeSectors, c.spc, 512, c.allowFat32, &plan);
        ASSERT_EQ(ok, c.ok);
        if (!ok) continue;
        EXPECT_EQ(plan.fatType, c.type);
        EXPECT_EQ(plan.fatSectors, c.fatSectors);
        EXPECT_EQ(plan.clusters, c.clusters);
        // Only a count cut down to its type leaves sectors unused.
        if (c.clusters == 4084 || c.clusters == 65524) {
            EXPECT_LE(plan.volumeSectors, c.volumeSectors);
        } else {
            EXPECT_EQ(plan.volumeSectors, c.volumeSectors);
        }
    }
}

TEST(FatFormatPlan, EveryCardSizeGivesAConsistentVolume) {
    // Whatever the size, the count must give the planned type and the FAT hold it.
    for (u32 cylinders = 3; cylinders < 4200; cylinders += 1) {
        FatGeometry g;
        ASSERT_TRUE(FatGeometryFor(kFatDeviceTypeMmc, cylinders * 64, &g));
        u32 spc, root;
        FatClusterSizeFor(g.totalSectors, &spc, &root);
        FatFormatPlan p;
        if (!FatPlanLayout(g.volumeSectors, spc, root, false, &p)) continue;
        u32 meta = p.reservedSectors + 2 * p.fatSectors + p.rootEntries / 16;
        u32 count = (p.volumeSectors - meta) / spc;
        ASSERT_EQ(count, p.clusters) << cylinders;
        u16 type = count < 4085 ? kFatType12 : count < 65525 ? kFatType16 : kFatType32;
        ASSERT_EQ(type, p.fatType) << cylinders;
        u64 held = p.fatType == kFatType12 ? u64(p.fatSectors) * 1024 / 3 : u64(p.fatSectors) * 256;
        ASSERT_GE(held, u64(count) + 2) << cylinders;
    }
}

} // namespace
