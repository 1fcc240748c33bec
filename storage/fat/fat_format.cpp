// Formatting: the card format (partition table and FAT12/16) and the drive format
// (a volume from sector 0, FAT32 when large).
#include "storage/fat/fat_internal.h"

#include "kernel/clock.h"
#include "kernel/trace.h"
#include "storage/fat/fat_boot_code.h"
#include "storage/fat/fat_format_plan.h"

namespace {

// Padded to exactly 11 characters, the width of the label field, because the copies below take 11
// bytes and no terminator.
const char kDefaultLabel[] = "ZURUDU     ";

// Always returns false, so a caller can set the error and leave in one expression.
bool Fail(u16 error) {
    FatSetError(error);
    return false;
}

bool WriteZeros(u32 first, u32 count) {
    // Static, so that the 32 KB of zeros do not sit on the stack. A count of 150 is written as 64,
    // 64 and 22 sectors; a count of 0 writes nothing and succeeds.
    static const u8 zeros[64 * kFatSectorBytes] = {};
    for (u32 done = 0; done < count;) {
        u32 n = count - done < 64 ? count - done : 64;
        if (!FatWriteDeviceSectors(first + done, zeros, n)) return false;
        done += n;
    }
    return true;
}

bool WriteSector(u32 sector, const u8* data) { return FatWriteDeviceSectors(sector, data, 1); }

// First sector of a FAT: the media byte and the end marks of clusters 0 and 1.
bool WriteFatStart(u32 sector, u16 type) {
    u8 s[kFatSectorBytes] = {};
    if (type == kFatType12) {
        // FAT12 packs two 12-bit entries into three bytes, so these hold 0xFF8 and 0xFFF.
        s[0] = 0xF8; s[1] = 0xFF; s[2] = 0xFF;
    } else if (type == kFatType16) {
        s[0] = 0xF8; s[1] = 0xFF; s[2] = 0xFF; s[3] = 0xFF;
    } else {
        PutU32(s, 0x0FFFFFF8);
        PutU32(s + 4, 0x0FFFFFFF);
        PutU32(s + 8, 0x0FFFFFFF); // the root directory's cluster 2
    }
    return WriteSector(sector, s);
}

// The first root sector with the volume-label entry.
bool WriteRootLabel(u32 sector) {
    u8 s[kFatSectorBytes] = {};
    FatMakeTemplate(s, kFatAttrVolume, 0, 0);
    std::memcpy(s, kDefaultLabel, 11);
    return WriteSector(sector, s);
}

// Common boot-sector fields.
void FillBpb(u8* b, const FatFormatPlan& plan, const FatGeometry& g, u32 hidden) {
    PutU16(b + 11, 512);
    b[13] = u8(plan.sectorsPerCluster);
    PutU16(b + 14, u16(plan.reservedSectors));
    // Two FATs, which the layout sums in both format functions count on as well.
    b[16] = 2;
    PutU16(b + 17, u16(plan.rootEntries));
    // The 16-bit sector count is used when the number fits; larger volumes and FAT32 use the
    // 32-bit field.
    if (plan.volumeSectors < 0x10000 && plan.fatType != kFatType32)
        PutU16(b + 19, u16(plan.volumeSectors));
    else
        PutU32(b + 32, plan.volumeSectors);
    b[21] = 0xF8;
    // FAT32 has 0 here and keeps its FAT size at offset 36, which FatFormatVolume fills in.
    PutU16(b + 22, plan.fatType == kFatType32 ? 0 : u16(plan.fatSectors));
    PutU16(b + 24, u16(g.sectorsPerTrack));
    PutU16(b + 26, u16(g.heads));
    PutU32(b + 28, hidden);
}

void Fill16Extension(u8* b, u16 type) {
    b[36] = 0x80;
    b[38] = 0x29;
    // The clock supplies the volume serial number, so that formatted volumes can usually be told
    // apart.
    PutU32(b + 39, ClockMilliseconds());
    std::memcpy(b + 43, kDefaultLabel, 11);
    std::memcpy(b + 54, type == kFatType12 ? "FAT12   " : "FAT16   ", 8);
    b[510] = 0x55;
    b[511] = 0xAA;
}

// Common start: the drive, release its mounted volume, the device present, a plan.
bool Prepare(i16 drive, bool allowFat32, FatGeometry* g, FatFormatPlan* plan) {
    if (!FatSelectDrive(drive)) return false;
    // The old volume is released before any sector is overwritten, since what is known about it
    // stops being true.
    FatRelease(drive, true);
    FatDrive().volume.partitioned = false;
    tFatBlockDevice* d = FatDrive().device;
    if (!d || !d->IsPresent() || !FatDeviceUsable(true)) return Fail(kFatErrTransfer);
    if (!FatGeometryFor(d->GetDeviceType(), d->GetSectorCount(), g)) {
        DbgPrintf("FAT format: %u sectors leave no room for a volume", d->GetSectorCount());
        return Fail(kFatErrBadGeometry);
    }
    u32 spc, rootEntries;
    FatClusterSizeFor(g->totalSectors, &spc, &rootEntries);
    if (!FatPlanLayout(g->volumeSectors, spc, rootEntries, allowFat32, plan)) {
        DbgPrintf("FAT format: no valid volume for %u sectors", g->volumeSectors);
        return Fail(kFatErrBadGeometry);
    }
    return true;
}

} // namespace

bool FatFormatDrive(i16 drive) {
    tFatEntry entry;
    FatGeometry g;
    FatFormatPlan plan;
    if (!Prepare(drive, false, &g, &plan)) return false;
    FatBufferDrop(&FatDrive().volume);
    const u32 H = g.sectorsPerTrack;
    const u32 V = g.volumeSectors;
    // A directory entry takes 32 bytes, so a sector holds 16.
    const u32 rootSectors = plan.rootEntries / 16;

    u8 s[kFatSectorBytes] = {};
    FatPartitionSectorTemplate(s);
    u8* e = s + 446;
    u32 endCylinder = g.cylinders - 2;
    e[0] = 0x80;
    e[1] = 1;
    e[2] = 0x01;
    e[3] = 0x00;
    // The partition type follows size and FAT type: 0x06 from 65536 sectors up, below that 0x04
    // for FAT16 and 0x01 for FAT12.
    e[4] = V >= 0x10000 ? 0x06 : plan.fatType == kFatType16 ? 0x04 : 0x01;
    e[5] = u8(g.heads - 1);
    // The cylinder has 10 bits: the upper two share a byte with the sector number and the rest go
    // in the next. Cylinder 300 gives 0x40 here and 44 below.
    e[6] = u8(g.sectorsPerTrack | ((endCylinder >> 2) & 0xC0));
    e[7] = u8(endCylinder);
    PutU32(e + 8, H);
    PutU32(e + 12, V);
    s[510] = 0x55;
    s[511] = 0xAA;
    // With H 32, 1 reserved sector, 10 sectors per FAT and 32 root sectors, the area is 53.
    // Sectors 33 to 84 are cleared, the FATs start at 33 and 43, and the root directory at 53.
    u32 area = plan.reservedSectors + 2 * plan.fatSectors + rootSectors;
    bool ok = WriteSector(0, s) && WriteZeros(H + 1, area - 1);

    u8 b[kFatSectorBytes] = {};
    // The template comes first because the two calls after it overwrite fields inside it.
    FatBootSector16Template(b);
    FillBpb(b, plan, g, H);
    Fill16Extension(b, plan.fatType);
    ok = ok && WriteSector(H, b);
    ok = ok && WriteFatStart(H + 1, plan.fatType) && WriteFatStart(H + 1 + plan.fatSectors, plan.fatType);
    ok = ok && WriteRootLabel(H + 1 + 2 * plan.fatSectors);
    FatDrive().volume.mountWord = 0;
    return ok || Fail(kFatErrNoSpace);
}

bool FatFormatVolume(i16 drive, u32 hiddenSectors) {
    tFatEntry entry;
    FatGeometry g;
    FatFormatPlan plan;
    if (!Prepare(drive, true, &g, &plan)) return false;
    FatBufferDrop(&FatDrive().volume);
    const bool fat32 = plan.fatType == kFatType32;
    const u32 rootSectors = plan.rootEntries / 16;
    const u32 fatStart = plan.reservedSectors;
    const u32 dataStart = fatStart + 2 * plan.fatSectors + rootSectors;
    // Only recorded in the boot sector; it does not move any sector written here, as the volume
    // starts at sector 0.
    u32 hidden = hiddenSectors > g.sectorsPerTrack ? hiddenSectors : g.sectorsPerTrack;

    // On FAT32 the root directory is an ordinary cluster at the start of the data area, so that
    // cluster is cleared too, or old contents would appear as entries.
    bool ok = WriteZeros(1, dataStart - 1 + (fat32 ? plan.sectorsPerCluster : 0));
    u8 b[kFatSectorBytes] = {};
    if (fat32) {
        FatBootSector32Template(b);
        FillBpb(b, plan, g, hidden);
        PutU32(b + 36, plan.fatSectors);
        PutU16(b + 40, 0);
        PutU16(b + 42, 0);
        // The root directory starts at cluster 2, which WriteFatStart marks as a chain of one. The
        // next two fields name sector 1 for the free-space information and sector 6 for the backup
        // boot sector, matching the writes below.
        PutU32(b + 44, 2);
        PutU16(b + 48, 1);
        PutU16(b + 50, 6);
        b[64] = 0x80;
        b[66] = 0x29;
        PutU32(b + 67, ClockMilliseconds());
        std::memcpy(b + 71, kDefaultLabel, 11);
        std::memcpy(b + 82, "FAT32   ", 8);
    } else {
        FatBootSector16Template(b);
        FillBpb(b, plan, g, hidden);
        Fill16Extension(b, plan.fatType);
    }
    ok = ok && WriteSector(0, b);
    if (fat32) {
        ok = ok && WriteSector(6, b);
        u8 info[kFatSectorBytes] = {};
        PutU32(info, 0x41615252);
        PutU32(info + 484, 0x61417272);
        // All ones means that the free count and the next free cluster are unknown, so they have
        // to be worked out from the FAT.
        PutU32(info + 488, 0xFFFFFFFF);
        PutU32(info + 492, 0xFFFFFFFF);
        info[510] = 0x55;
        info[511] = 0xAA;
        // Sectors 6, 7 and 8 repeat 0, 1 and 2, so that the backup is a complete set.
        ok = ok && WriteSector(1, info) && WriteSector(7, info);
        u8 mark[kFatSectorBytes] = {};
        mark[510] = 0x55;
        mark[511] = 0xAA;
        ok = ok && WriteSector(2, mark) && WriteSector(8, mark);
        u8 more[kFatSectorBytes] = {};
        FatBoot32ContinuationTemplate(more);
        more[510] = 0x55;
        more[511] = 0xAA;
        ok = ok && WriteSector(12, more);
    }
    ok = ok && WriteFatStart(fatStart, plan.fatType) &&
         WriteFatStart(fatStart + plan.fatSectors, plan.fatType);
    // Without a fixed root area, rootSectors is 0 and the label goes to the first data sector,
    // which belongs to cluster 2.
    ok = ok && WriteRootLabel(dataStart - rootSectors);
    FatDrive().volume.mountWord = 0;
    return ok || Fail(kFatErrNoSpace);
}
