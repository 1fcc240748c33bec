// The layer's state record (shared values and one record per drive), its set-up, the
// choice of the drive an entry point works on, and the date stamps of directory entries.
#include "storage/fat/fat_internal.h"

#include "storage/fat/fat_lock.h"

// Constant initialisation makes the record usable before constructors of other static objects run,
// with drive 0 active. Entry points then hold a tFatEntry, which locks, sets up on first use and
// unlocks when it goes out of scope.
constinit FatLayerState gFatLayer{false, 0, 0, 0, {}, {}, &gFatLayer.drives[0]};

void FatSetUp() {
    if (gFatLayer.setUp) return;
    for (i16 drive = 0; drive < kFatDriveCount; ++drive) {
        // FatDrive() and FatResetPools work on the active drive, so each drive is selected in
        // turn.
        FatSelectDrive(drive);
        std::memset(&FatDrive().volume, 0, sizeof FatDrive().volume);
        FatDrive().volume.fatType = kFatTypeNone;
        // Matches no FAT sector, so the first table access has to load the window.
        FatDrive().volume.windowIndex = 0xFFFFFFFF;
        FatDrive().buffer.owner = nullptr;
        FatResetPools();
    }
    FatSelectDrive(0);
    gFatLayer.dateTime = FatDateTime{};
    gFatLayer.setUp = true;
}

bool FatSelectDrive(i16 drive) {
    // A bad number leaves the previously active drive selected.
    if (drive < 0 || drive >= kFatDriveCount) {
        FatSetError(kFatErrBadDrive);
        return false;
    }
    gFatLayer.active = &gFatLayer.drives[drive];
    return true;
}

tFatEntry::tFatEntry() {
    // The lock comes first so that the setUp test and the set-up itself run under it.
    FatLockFileSystem();
    FatSetUp();
}

tFatEntry::~tFatEntry() { FatUnlockFileSystem(); }

void FatSetDateTime(const FatDateTime& when) {
    tFatEntry entry;
    gFatLayer.dateTime = when;
}


void FatStampNow(u16* date, u16* time) {
    const FatDateTime& t = gFatLayer.dateTime;
    // The date has seven bits for years since 1980, hence 1980 to 2107. 17 May 2024 becomes 44 <<
    // 9 | 5 << 5 | 17 = 22705. Seconds are stored halved, so 59 becomes 29.
    u16 year = t.year < 1980 ? 1980 : (t.year > 2107 ? 2107 : t.year);
    u16 month = (t.month >= 1 && t.month <= 12) ? t.month : 1;
    u16 day = (t.day >= 1 && t.day <= 31) ? t.day : 1;
    *date = u16(((year - 1980) << 9) | (month << 5) | day);
    *time = u16(((t.hour % 24) << 11) | ((t.minute % 60) << 5) | ((t.second % 60) / 2));
}

i16 FatGetLastError() {
    tFatEntry entry;
    return i16(gFatLayer.lastError);
}
