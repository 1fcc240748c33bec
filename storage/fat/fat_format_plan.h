// The layout a format gives a volume: geometry, cluster size, FAT type and FAT size.
#pragma once

#include "kernel/types.h"

struct FatGeometry {
    u32 heads;
    u32 sectorsPerTrack;
    u32 cylinders;
    u32 totalSectors;  // T = cylinders x heads x sectors per track
    u32 volumeSectors; // V = T - (heads + 1) x sectors per track
};

struct FatFormatPlan {
    u16 fatType; // kFatType12 / 16 / 32
    u32 sectorsPerCluster;
    u32 rootEntries;     // 0 for FAT32
    u32 reservedSectors; // 1, or 32 for FAT32
    u32 fatSectors;
    u32 clusters;
    u32 volumeSectors; // sectors the volume takes (at most V)
};

// Geometry of a device kind (3 or 7) of sectorCount sectors; false when the kind has no
// geometry or the medium is smaller than the part the geometry keeps back.
bool FatGeometryFor(u16 deviceType, u32 sectorCount, FatGeometry* geometry);
// Sectors per cluster and root entries for T total sectors.
void FatClusterSizeFor(u32 totalSectors, u32* sectorsPerCluster, u32* rootEntries);
// The layout of a volume of V sectors with the given cluster size. Keeps the plain
// FAT size rule (N = (V - 1 - root sectors) / cluster size) wherever its result is a
// valid volume; otherwise derives the FAT type from the true cluster count, makes the
// FAT hold count + 2 entries, and shrinks a count that falls between two types.
// False when no valid volume fits (too small, or beyond FAT16 without allowFat32).
bool FatPlanLayout(u32 volumeSectors, u32 sectorsPerCluster, u32 rootEntries, bool allowFat32,
                   FatFormatPlan* plan);
