// Pools of shared directory-entry records and directory cursors.
#include "storage/fat/fat_internal.h"

// Empties the pools of the active drive. A record is free when useCount is 0 and a cursor when
// inUse is false, so zero bytes free both, while open files need their free flag set. Nothing is
// written to the medium.
void FatResetPools() {
    std::memset(FatDrive().records, 0, sizeof FatDrive().records);
    std::memset(FatDrive().cursors, 0, sizeof FatDrive().cursors);
    for (FatOpenFile& f : FatDrive().files) {
        f = FatOpenFile{};
        f.free = true;
    }
    FatDrive().currentDir = nullptr;
}

FatEntryRecord* FatFindRecord(u32 sector, u16 index) {
    // A released record keeps its old sector and index, so useCount must be tested before they
    // mean anything.
    for (FatEntryRecord& r : FatDrive().records)
        if (r.useCount && r.sector == sector && r.index == index) return &r;
    return nullptr;
}

FatEntryRecord* FatTakeRecord(const FatFoundEntry& found) {
    // Users of the same entry share one record. found.raw is ignored then, since the record may
    // hold newer bytes.
    if (FatEntryRecord* r = FatFindRecord(found.location.sector, found.location.index)) {
        ++r->useCount;
        return r;
    }
    for (FatEntryRecord& r : FatDrive().records) {
        if (r.useCount) continue;
        std::memcpy(r.raw, found.raw, kFatEntryBytes);
        r.sector = found.location.sector;
        r.index = found.location.index;
        r.useCount = 1;
        return &r;
    }
    // A full pool gives null without setting an error code.
    return nullptr;
}

void FatReleaseRecord(FatEntryRecord* r) {
    if (r && r->useCount) --r->useCount;
}

u16 FatOpenCount(const FatEntryLocation& at) {
    FatEntryRecord* r = FatFindRecord(at.sector, at.index);
    return r ? r->useCount : 0;
}

FatDirCursor* FatTakeCursor() {
    for (FatDirCursor& c : FatDrive().cursors) {
        if (c.inUse) continue;
        c = FatDirCursor{};
        c.inUse = true;
        return &c;
    }
    return nullptr;
}

void FatReleaseCursor(FatDirCursor* c) {
    if (!c) return;
    // The cursor holds one reference to its record; it must be given back before the reset clears
    // the pointer.
    if (c->entry) FatReleaseRecord(c->entry);
    *c = FatDirCursor{};
}

// The record changes before the write, so after a failure it still holds the new attribute, time
// (byte 22) and date (byte 24).
bool FatUpdateEntry(FatVolume* v, FatEntryRecord* r, bool setArchive, bool stamp) {
    if (setArchive) r->raw[11] |= kFatAttrArchive;
    if (stamp) {
        u16 date, time;
        FatStampNow(&date, &time);
        PutU16(r->raw + 22, time);
        PutU16(r->raw + 24, date);
    }
    return FatWriteEntryAt(v, FatEntryLocation{r->sector, r->index}, r->raw);
}
