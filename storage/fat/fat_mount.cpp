// Mounting: partition table, boot sector checks, FAT type, FSInfo; release and the
// drive-level entry points.
#include "storage/fat/fat_internal.h"

#include "kernel/trace.h"

namespace {

bool IsAcceptedPartitionType(u8 type) {
    switch (type) {
    case 0x01: case 0x04: case 0x06: case 0x0B: case 0x0C: case 0x0D: case 0x0E: return true;
    default: return false;
    }
}

bool IsPowerOfTwo(u32 v) { return v != 0 && (v & (v - 1)) == 0; }

u16 Log2(u32 v) {
    u16 n = 0;
    while (v > 1) {
        v >>= 1;
        ++n;
    }
    return n;
}

// Whether a sector holds a FAT boot sector: a jump, BPB values in range and the
// signature. Such a sector 0 is the volume, whatever lies where a partition table would
// be (mformat fills a partition entry there, which need not fit the medium).
bool IsFatBootSector(const u8* b) {
    bool jump = (b[0] == 0xEB && b[2] == 0x90) || b[0] == 0xE9;
    u16 bytesPerSector = GetU16(b + 11);
    u8 sectorsPerCluster = b[13];
    u16 reserved = GetU16(b + 14);
    u8 fats = b[16];
    u8 media = b[21];
    u32 total = GetU16(b + 19) ? GetU16(b + 19) : GetU32(b + 32);
    u32 fatSize = GetU16(b + 22) ? GetU16(b + 22) : GetU32(b + 36);
    if (!jump || GetU16(b + 510) != 0xAA55) return false;
    if (!IsPowerOfTwo(bytesPerSector) || bytesPerSector < 512 || bytesPerSector > 4096) return false;
    if (!IsPowerOfTwo(sectorsPerCluster) || reserved == 0 || fats == 0) return false;
    if (media != 0xF0 && media < 0xF8) return false;
    if (total == 0 || fatSize == 0) return false;
    u32 rootSectors = (u32(GetU16(b + 17)) * kFatEntryBytes + bytesPerSector - 1) / bytesPerSector;
    return u64(reserved) + u64(fats) * fatSize + rootSectors < total;
}

// Fails the mount: clears the mount word, sets the error.
bool MountFails(FatVolume* v, u16 error) {
    v->mountWord = 0;
    v->fatType = kFatTypeNone;
    v->partitioned = false;
    FatBufferDrop(v);
    if (error) FatSetError(error);
    return false;
}

// Reads the partition table of sector 0 (when it is not the volume's boot sector).
bool ReadPartitionTable(FatVolume* v) {
    u8 sector[kFatSectorBytes];
    if (!FatReadDeviceSectors(0, sector, 1)) return MountFails(v, 0);
    if (GetU16(sector + 510) != 0xAA55) return MountFails(v, kFatErrNotFat);
    v->partitionKind = 0xFFFF;
    if (IsFatBootSector(sector)) return true;
    for (int i = 0; i < 4; ++i) {
        const u8* e = sector + 446 + 16 * i;
        if (!IsAcceptedPartitionType(e[4])) continue;
        u32 start = GetU32(e + 8);
        u32 count = GetU32(e + 12);
        u64 end = u64(start) + count;
        // A start of 0 is a partition over the whole medium (its first sector is the
        // boot sector itself).
        if (count == 0 || end > FatDrive().device->GetSectorCount()) {
            DbgPrintf("FAT: partition %d (%u + %u) lies outside the medium", i + 1, start, count);
            return MountFails(v, kFatErrNotFat);
        }
        v->partitionStart = start;
        v->partitionEnd = u32(end - 1);
        v->partitioned = true;
        v->partitionKind = e[4] == 0x0B ? 2 : e[4] == 0x0C ? 1 : 0;
        break;
    }
    return true;
}

// Checks the boot sector and fills the volume's layout. Every check comes before any
// arithmetic that could divide by zero or wrap.
bool ReadBootSector(FatVolume* v) {
    u8 b[kFatSectorBytes];
    if (!FatReadSectors(v->drive, 0, b, 1)) return MountFails(v, 0);
    if (GetU16(b + 510) != 0xAA55) return MountFails(v, kFatErrNotFat);

    u16 bytesPerSector = GetU16(b + 11);
    u8 sectorsPerCluster = b[13];
    u16 reserved = GetU16(b + 14);
    u8 fats = b[16];
    u16 rootEntries = GetU16(b + 17);
    u32 total = GetU16(b + 19);
    if (total == 0) total = GetU32(b + 32);
    u16 fatSize16 = GetU16(b + 22);
    u32 fatSize = fatSize16 ? fatSize16 : GetU32(b + 36);

    if (bytesPerSector != kFatSectorBytes || !IsPowerOfTwo(sectorsPerCluster) ||
        sectorsPerCluster > 128 || reserved < 1 || fats < 1 || fats > 4 || fatSize == 0 ||
        total == 0)
        return MountFails(v, kFatErrNotFat);

    u32 rootSectors = (u32(rootEntries) * kFatEntryBytes + kFatSectorBytes - 1) / kFatSectorBytes;
    u64 meta = u64(reserved) + u64(fats) * fatSize + rootSectors;
    if (meta >= total) return MountFails(v, kFatErrNotFat);
    u32 clusters = u32((total - meta) / sectorsPerCluster);
    if (clusters < 2) return MountFails(v, kFatErrNotFat);

    // A FAT32-shaped boot sector (no 16-bit FAT size, no fixed root) is FAT32 whatever the
    // count says, as other readers take it; otherwise the count decides.
    bool fat32Shaped = fatSize16 == 0 && rootEntries == 0;
    u16 type = fat32Shaped ? kFatType32
               : clusters < 4085 ? kFatType12
               : clusters < 65525 ? kFatType16
                                  : kFatType32;
    if (type == kFatType32 && !fat32Shaped) return MountFails(v, kFatErrNotFat);
    if (type != kFatType32 && fatSize16 == 0) return MountFails(v, kFatErrNotFat);

    // The volume must fit its partition and the medium.
    u64 deviceSectors = FatDrive().device->GetSectorCount();
    if (v->partitioned) {
        if (u64(total) > u64(v->partitionEnd) - v->partitionStart + 1)
            return MountFails(v, kFatErrNotFat);
    } else if (total > deviceSectors) {
        return MountFails(v, kFatErrNotFat);
    }

    // The highest cluster: limited by the data area, by the entries the FAT holds and by
    // the values of the FAT's width that are not end or bad marks.
    u64 fatEntries = type == kFatType12 ? u64(fatSize) * kFatSectorBytes * 2 / 3
                     : type == kFatType16 ? u64(fatSize) * 256
                                          : u64(fatSize) * 128;
    u64 highest = u64(clusters) + 1;
    if (highest > fatEntries - 1) highest = fatEntries - 1;
    u32 widthMax = type == kFatType12 ? 0xFF6 : type == kFatType16 ? 0xFFF6 : 0x0FFFFFF6;
    if (highest > widthMax) highest = widthMax;
    if (highest < 2) return MountFails(v, kFatErrNotFat);

    v->bytesPerSector = bytesPerSector;
    v->sectorsPerCluster = sectorsPerCluster;
    v->log2SectorsPerCluster = Log2(sectorsPerCluster);
    v->bytesPerCluster = u32(sectorsPerCluster) * kFatSectorBytes;
    v->clusterMask = v->bytesPerCluster - 1;
    v->reservedSectors = reserved;
    v->fatCount = fats;
    v->rootEntries = rootEntries;
    v->rootDirSectors = u16(rootSectors);
    v->totalSectors = total;
    v->media = b[21];
    v->sectorsPerFat = fatSize;
    v->sectorsPerTrack = GetU16(b + 24);
    v->heads = GetU16(b + 26);
    v->hiddenSectors = GetU32(b + 28);
    v->fatType = type;
    v->highestCluster = u32(highest);
    v->firstRootSector = u32(reserved + u64(fats) * fatSize);
    v->firstDataSector = v->firstRootSector + rootSectors;
    v->lowestCluster = 2;
    v->nextFreeHint = 2;
    v->freeCounted = false;
    v->freeCount = 0;
    if (type != kFatType32) {
        v->serial = GetU32(b + 39);
        return true;
    }

    v->serial = GetU32(b + 67);
    v->rootCluster = GetU32(b + 44);
    if (!FatIsValidCluster(v, v->rootCluster)) return MountFails(v, kFatErrNotFat);
    u16 fsInfo = GetU16(b + 48);
    u16 backup = GetU16(b + 50);
    v->backupBootSector = (backup > 0 && backup < reserved) ? backup : 0;
    if (fsInfo > 0 && fsInfo < reserved) {
        u8 info[kFatSectorBytes];
        if (!FatReadSectors(v->drive, fsInfo, info, 1)) return MountFails(v, 0);
        if (GetU32(info + 484) == 0x61417272) {
            v->fsInfoSector = fsInfo;
            v->fsInfoFree = GetU32(info + 488);
            v->fsInfoHint = GetU32(info + 492);
            u32 hint = v->fsInfoHint;
            v->nextFreeHint = FatIsValidCluster(v, hint) ? hint : 2;
            // The stored free count is not trusted: it is counted when first needed.
        }
    }
    return true;
}

} // namespace

FatVolume* FatVolumeOf(i16 drive) { return FatSelectDrive(drive) ? &FatDrive().volume : nullptr; }

bool FatMount(i16 drive) {
    tFatEntry entry;
    FatVolume* v = FatVolumeOf(drive);
    if (!v) {
        FatSetError(kFatErrBadDrive);
        return false;
    }
    if (v->mountWord & kFatMounted) {
        if ((v->mountWord & 0x7FFF) < 0x7FFF) ++v->mountWord;
        return true;
    }
    std::memset(v, 0, sizeof *v);
    v->fatType = kFatTypeNone;
    v->windowIndex = 0xFFFFFFFF;
    v->drive = drive;
    v->mountWord = 1;
    FatClearExtents();
    FatBufferDrop(v);
    if (FatDrive().currentDir) {
        FatReleaseCursor(FatDrive().currentDir);
        FatDrive().currentDir = nullptr;
    }
    if (!FatDeviceUsable(false) || !FatDrive().device->IsPresent()) return MountFails(v, kFatErrNotFat);
    if (!ReadPartitionTable(v)) return false;
    if (!ReadBootSector(v)) return false;
    // Load the first FAT sector: the medium answers for the FAT too.
    u32 first;
    if (!FatReadEntry(v, 2, &first)) return MountFails(v, 0);
    v->mountWord = kFatMounted | 1;
    return true;
}

bool FatCheckDrive(i16 drive) {
    FatVolume* v = FatVolumeOf(drive);
    if (!v) {
        FatSetError(kFatErrBadDrive);
        return false;
    }
    if (v->mountWord & kFatMounted) return true;
    tFatBlockDevice* d = FatDrive().device;
    bool present = d && d->IsPresent() &&
                   (d->GetDeviceType() == kFatDeviceTypeMmc || d->GetDeviceType() == kFatDeviceTypeAta);
    if (!present) {
        if (v->mountWord) FatRelease(drive, true);
        FatSetError(kFatErrTransfer);
        return false;
    }
    return FatMount(drive);
}

void FatRelease(i16 drive, bool force) {
    tFatEntry entry;
    FatVolume* v = FatVolumeOf(drive);
    if (!v || v->mountWord == 0) return;
    if (force) v->mountWord = u16((v->mountWord & kFatMounted) | 1);
    if ((v->mountWord & 0x7FFF) <= 1) {
        if (!force && (v->mountWord & kFatMounted)) {
            // An orderly release keeps what was written: files, the FAT and FSInfo.
            FatCloseFiles(v, 1);
            FatFlushWindow(v);
            FatWriteFsInfo(v);
        }
        if (FatDrive().currentDir) {
            FatReleaseCursor(FatDrive().currentDir);
            FatDrive().currentDir = nullptr;
        }
        FatCloseFiles(v, 3);
        FatBufferDrop(v);
        FatClearExtents();
        v->windowDirty = false;
        v->windowIndex = 0xFFFFFFFF;
        v->partitioned = false;
        v->mountWord = 0;
        v->fatType = kFatTypeNone;
        return;
    }
    --v->mountWord;
}

bool FatBindDevice(i16 drive, tFatBlockDevice* device) {
    tFatEntry entry;
    if (!FatSelectDrive(drive)) return false;
    if (FatDrive().volume.mountWord) FatRelease(drive, true);
    FatDrive().device = device;
    return true;
}

tFatBlockDevice* FatGetDevice(i16 drive) {
    tFatEntry entry;
    return FatSelectDrive(drive) ? FatDrive().device : nullptr;
}

bool FatMountDrive(i16 drive) {
    tFatEntry entry;
    if (!FatCheckDrive(drive)) {
        FatSetError(kFatErrBadDrive);
        return false;
    }
    FatVolume* v = FatVolumeOf(drive);
    if (v->fatType == kFatType32) {
        v->freeCounted = false;
        if (!FatCountFree(v)) {
            FatSetError(kFatErrBadDrive);
            return false;
        }
    }
    return true;
}

void FatUnmountDrive(i16 drive) {
    tFatEntry entry;
    FatRelease(drive, true);
}

void FatDetachDrive(i16 drive) {
    tFatEntry entry;
    FatVolume* v = FatVolumeOf(drive);
    if (!v) {
        FatSetError(kFatErrBadDrive);
        return;
    }
    if (v->mountWord) FatRelease(drive, false);
    if (v->mountWord == 0) FatResetPools();
}

bool FatCommitDrive(i16 drive) {
    tFatEntry entry;
    FatVolume* v = FatVolumeOf(drive);
    if (!v || !(v->mountWord & kFatMounted)) {
        FatSetError(v ? kFatErrTransfer : kFatErrBadDrive);
        return false;
    }
    return FatFlushWindow(v) && FatWriteFsInfo(v);
}

bool FatIsMounted(i16 drive) {
    tFatEntry entry;
    FatVolume* v = FatVolumeOf(drive);
    return v && (v->mountWord & kFatMounted);
}

u64 FatGetFreeBytes(i16 drive) {
    tFatEntry entry;
    if (!FatCheckDrive(drive)) return 0;
    FatVolume* v = FatVolumeOf(drive);
    if (!v->freeCounted && !FatCountFree(v)) return 0;
    return u64(v->freeCount) * v->bytesPerCluster;
}

u32 FatGetBytesPerCluster(i16 drive) {
    tFatEntry entry;
    if (!FatCheckDrive(drive)) return 0;
    return FatVolumeOf(drive)->bytesPerCluster;
}

u16 FatGetFatType(i16 drive) {
    tFatEntry entry;
    FatVolume* v = FatVolumeOf(drive);
    return (v && (v->mountWord & kFatMounted)) ? v->fatType : u16(kFatTypeNone);
}

bool FatSetCurrentDrive(i16 drive) {
    tFatEntry entry;
    if (!FatSelectDrive(drive)) return false;
    gFatLayer.currentDrive = drive;
    return true;
}
