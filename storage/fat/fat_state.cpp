// The layer's one state record, its set-up, and the date stamps of directory entries.
#include "storage/fat/fat_internal.h"

#include "kernel/clock.h"
#include "storage/fat/fat_lock.h"

constinit FatLayerState gFat{};

void FatSetUp() {
    if (gFat.setUp) return;
    std::memset(&gFat.volume, 0, sizeof gFat.volume);
    gFat.volume.fatType = kFatTypeNone;
    gFat.volume.windowIndex = 0xFFFFFFFF;
    gFat.buffer.owner = nullptr;
    FatResetPools();
    gFat.dateTime = FatDateTime{};
    gFat.setUp = true;
}

tFatEntry::tFatEntry() {
    FatLockFileSystem();
    FatSetUp();
}

tFatEntry::~tFatEntry() { FatUnlockFileSystem(); }

void FatSetDateTime(const FatDateTime& when) {
    tFatEntry entry;
    gFat.dateTime = when;
}

void FatSetTickSource(u32 (*ticks)()) {
    tFatEntry entry;
    gFat.ticks = ticks;
}

u32 FatTicks() { return gFat.ticks ? gFat.ticks() : ClockMilliseconds(); }

void FatStampNow(u16* date, u16* time) {
    const FatDateTime& t = gFat.dateTime;
    u16 year = t.year < 1980 ? 1980 : (t.year > 2107 ? 2107 : t.year);
    u16 month = (t.month >= 1 && t.month <= 12) ? t.month : 1;
    u16 day = (t.day >= 1 && t.day <= 31) ? t.day : 1;
    *date = u16(((year - 1980) << 9) | (month << 5) | day);
    *time = u16(((t.hour % 24) << 11) | ((t.minute % 60) << 5) | ((t.second % 60) / 2));
}

i16 FatGetLastError() {
    tFatEntry entry;
    return i16(gFat.lastError);
}
