/*
 * Works out where the parts of a FAT volume go, as plain arithmetic that touches no device and
 * keeps no state. The FAT type follows from the cluster count, the count from the space the two
 * FATs leave, and the FAT size from both. FatPlanLayout therefore tries a direct estimate first
 * and checks it with Valid. If that fails, it sizes the FAT for each type by iteration and takes
 * the first type that agrees with its own count, or cuts the volume short when none does.
 */
#include "storage/fat/fat_format_plan.h"

#include "storage/fat/fat.h"

namespace {

u16 TypeOfCount(u64 clusters) {
    return clusters < 4085 ? kFatType12 : clusters < 65525 ? kFatType16 : kFatType32;
}

u64 EntriesHeld(u16 type, u64 fatSectors) {
    return type == kFatType12 ? fatSectors * 512 * 2 / 3
           : type == kFatType16 ? fatSectors * 256
                                : fatSectors * 128;
}

u64 SectorsFor(u16 type, u64 entries) {
    // FAT12 packs two entries into three bytes, so an odd count rounds up: 3 entries take 5 bytes.
    u64 bytes = type == kFatType12 ? (entries * 3 + 1) / 2 : entries * (type == kFatType16 ? 2 : 4);
    return (bytes + 511) / 512;
}

struct Candidate {
    u16 type;
    u64 reserved, root, fat, clusters;
    bool fits;
    bool capped = false; // the volume is cut short of V to keep its count in the type
};

// Cluster count of a volume with a given FAT size.
Candidate Evaluate(u64 V, u64 spc, u64 rootSectors, u16 type, u64 fatSectors) {
    Candidate c{type, type == kFatType32 ? 32u : 1u, type == kFatType32 ? 0 : rootSectors,
                fatSectors, 0, false};
    u64 meta = c.reserved + 2 * fatSectors + c.root;
    // Room for two clusters is checked before the subtraction below, which would wrap if the
    // metadata exceeded V.
    if (meta + 2 * spc > V) return c;
    c.clusters = (V - meta) / spc;
    c.fits = c.clusters >= 2;
    return c;
}

bool Valid(const Candidate& c) {
    // Cluster numbers start at 2, so the FAT needs two entries more than there are clusters.
    return c.fits && TypeOfCount(c.clusters) == c.type && EntriesHeld(c.type, c.fat) >= c.clusters + 2;
}

// The smallest FAT of a type that holds the count it leaves.
Candidate Smallest(u64 V, u64 spc, u64 rootSectors, u16 type) {
    u64 fat = 1;
    Candidate c = Evaluate(V, spc, rootSectors, type, fat);
    for (int i = 0; i < 64 && c.fits; ++i) {
        u64 need = SectorsFor(type, c.clusters + 2);
        // A larger FAT leaves fewer clusters, so a size computed from an earlier, higher count is
        // enough and the loop settles.
        if (need <= fat) break;
        fat = need;
        c = Evaluate(V, spc, rootSectors, type, fat);
    }
    return c;
}

// A volume of exactly `clusters` clusters of a type (the volume is cut short).
Candidate Capped(u64 V, u64 spc, u64 rootSectors, u16 type, u64 clusters) {
    Candidate c = Evaluate(V, spc, rootSectors, type, SectorsFor(type, clusters + 2));
    if (c.fits && c.clusters >= clusters) {
        c.clusters = clusters;
        c.capped = true;
    } else {
        c.fits = false;
    }
    return c;
}

} // namespace

bool FatGeometryFor(u16 deviceType, u32 sectorCount, FatGeometry* g) {
    *g = FatGeometry{};
    u32 perCylinder;
    if (deviceType == kFatDeviceTypeAta) {
        g->heads = 16;
        g->sectorsPerTrack = 256;
        perCylinder = 4096;
    } else if (deviceType == kFatDeviceTypeMmc) {
        g->heads = 2;
        g->sectorsPerTrack = 32;
        perCylinder = 64;
    } else {
        return false;
    }
    g->cylinders = sectorCount / perCylinder;
    g->totalSectors = g->cylinders * perCylinder;
    // For ATA this is 17 x 256 = 4352 sectors, more than one cylinder of 4096, so such a medium
    // needs at least two cylinders.
    u32 kept = (g->heads + 1) * g->sectorsPerTrack;
    if (g->cylinders == 0 || g->totalSectors <= kept) return false;
    g->volumeSectors = g->totalSectors - kept;
    return true;
}

void FatClusterSizeFor(u32 T, u32* spc, u32* rootEntries) {
    *rootEntries = 512;
    if (T <= 524288) *spc = 8;
    else if (T <= 1048576) *spc = 16;
    else if (T <= 2097152) *spc = 32;
    else *spc = 64;
}

bool FatPlanLayout(u32 volumeSectors, u32 sectorsPerCluster, u32 rootEntries, bool allowFat32,
                   FatFormatPlan* plan) {
    *plan = FatFormatPlan{};
    u64 V = volumeSectors, spc = sectorsPerCluster, R = rootEntries / 16;
    if (spc == 0 || V <= 1 + R) return false;

    // The plain rule first.
    u64 n = (V - 1 - R) / spc;
    // n ignores the space the FATs take, so it overstates the count. With spc 8 and n = 4100,
    // FAT12 gets 13 sectors per FAT, the true count is 4096, and Valid rejects the pick.
    u16 type = n <= 4111 ? kFatType12 : n <= 65528 ? kFatType16 : kFatType32;
    u64 fat = type == kFatType12 ? (n + 340) / 341 : type == kFatType16 ? (n + 255) / 256 : (n + 127) / 128;
    Candidate pick = Evaluate(V, spc, R, type, fat);
    if (!Valid(pick) || (type == kFatType32 && !allowFat32)) {
        // The true count decides; a count between two types is cut to the smaller type.
        Candidate c12 = Smallest(V, spc, R, kFatType12);
        Candidate c16 = Smallest(V, spc, R, kFatType16);
        Candidate c32 = Smallest(V, spc, R, kFatType32);
        if (Valid(c12)) pick = c12;
        else if (Valid(c16)) pick = c16;
        else if (!c16.fits) return false;
        else if (c16.clusters < 4085) pick = Capped(V, spc, R, kFatType12, 4084);
        else if (!allowFat32) return false; // beyond FAT16
        else if (Valid(c32)) pick = c32;
        else pick = Capped(V, spc, R, kFatType16, 65524);
        if (!Valid(pick)) return false;
        if (pick.type == kFatType32 && !allowFat32) return false;
    }
    plan->fatType = pick.type;
    plan->sectorsPerCluster = u32(spc);
    plan->rootEntries = pick.type == kFatType32 ? 0 : rootEntries;
    plan->reservedSectors = u32(pick.reserved);
    plan->fatSectors = u32(pick.fat);
    plan->clusters = u32(pick.clusters);
    plan->volumeSectors =
        pick.capped ? u32(pick.reserved + 2 * pick.fat + pick.root + pick.clusters * spc) : u32(V);
    return true;
}
