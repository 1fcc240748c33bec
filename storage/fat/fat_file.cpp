// Open files: open by path, read, write, seek, truncate, commit, status, close.
//
// A handle names a drive and one of its FatOpenFile records (drive x 20 + record). The record keeps the position and a
// known cluster of the chain with its index, so sequential work never walks the chain
// from its start; the directory entry lives in a shared record and reaches the medium
// only on commit, truncate and close.
#include "storage/fat/fat_internal.h"

namespace {

// FatOpen derives these bits from the caller's access mode. FatRead, FatWrite, FatTruncate and
// FatReserveContiguous test them before they touch the file.
enum : u16 { kModeRead = 0x01, kModeWrite = 0x02, kModeAppend = 0x08 };

// The record of a handle, its drive made the one the layer works on.
FatOpenFile* FileOf(i16 handle) {
    // Valid handles run from 0 to drives times records minus one, and the division and remainder
    // below split them. With 20 records per drive, handle 25 is record 5 of drive 1.
    if (handle < 0 || handle >= kFatDriveCount * kFatMaxOpenFiles) {
        FatSetError(kFatErrBadHandle);
        return nullptr;
    }
    // Selecting the drive is a side effect that callers depend on: FatDrive(), FatActiveVolume()
    // and FatActiveDrive() refer to the handle's own drive from here on.
    FatSelectDrive(i16(handle / kFatMaxOpenFiles));
    FatOpenFile& f = FatDrive().files[handle % kFatMaxOpenFiles];
    if (f.free) {
        FatSetError(kFatErrBadHandle);
        return nullptr;
    }
    return &f;
}

// The cursor must be set, which holds for a record in use once FatOpen has finished with it.
// Handles that share an entry record see each other's size and first cluster at once, before
// anything is committed.
FatEntryRecord* RecordOf(FatOpenFile* f) { return f->cursor->entry; }
u32 SizeOf(FatOpenFile* f) { return GetU32(RecordOf(f)->raw + 28); }
void SetSize(FatOpenFile* f, u32 size) { PutU32(RecordOf(f)->raw + 28, size); }
u32 FirstOf(FatVolume* v, FatOpenFile* f) { return FatEntryCluster(v, RecordOf(f)->raw); }
void SetFirst(FatOpenFile* f, u32 c) { FatSetEntryCluster(RecordOf(f)->raw, c); }

// Forgets the cluster hints of every handle on a record (its chain changed).
void ForgetHints(FatEntryRecord* r) {
    // Only the selected drive's handles are scanned, so the record must belong to that drive.
    // Clearing cluster is what makes Locate start again from the first cluster in the entry.
    for (FatOpenFile& f : FatDrive().files) {
        if (f.free || f.cursor->entry != r) continue;
        f.cluster = 0;
        f.clusterIndex = 0;
        f.runCluster = 0;
        f.runIndex = 0;
        f.sector = 0;
        f.endOfAllocation = false;
    }
}

// Finds the cluster that holds byte pos: *cluster/*index. When pos lies exactly at the
// end of the chain on a cluster boundary, the chain's last cluster is given with
// *atEnd set (a write must allocate); with no clusters at all, *cluster is 0.
bool Locate(FatVolume* v, FatOpenFile* f, u32 pos, u32* cluster, u32* index, bool* atEnd) {
    *atEnd = false;
    // The shift turns a byte position into an index within the chain. With 4 sectors per cluster
    // it is 11, so byte 5000 lies in the cluster with index 2.
    u32 want = pos >> (9 + v->log2SectorsPerCluster);
    u32 first = FirstOf(v, f);
    if (first == 0) {
        *cluster = 0;
        *index = 0;
        // A file without clusters has just one valid position, 0. Anything further means that the
        // entry's size and its chain disagree.
        if (pos == 0) return true;
        FatSetError(kFatErrNoSpace);
        return false;
    }
    // Start from the known cluster when the position lies at or after it, or straight in
    // the stretch of consecutive clusters before it; only otherwise from the first.
    u32 c = first, i = 0, runC = first, runI = 0;
    // runCluster and runIndex mark where the consecutive stretch holding the known cluster begins.
    // If that start lies beyond the wanted index, the hint is no use, because the chain can only
    // be followed forwards.
    if (f->cluster && f->runCluster && f->runIndex <= want) {
        runC = f->runCluster;
        runI = f->runIndex;
        if (f->clusterIndex <= want) {
            c = f->cluster;
            i = f->clusterIndex;
        } else {
            // Inside the stretch, cluster numbers and indexes rise together, so no FAT entry has
            // to be read. With the stretch starting at cluster 100, index 4, and the known cluster
            // at index 13, index 7 is cluster 103.
            c = runC + (want - runI);
            i = want;
        }
    }
    // Each pass skips a whole run of consecutive clusters instead of a single link. One cluster
    // more than the distance is asked for, so a run that reaches the target also contains it and
    // the walk ends inside the run.
    for (u32 steps = 0; i < want; ++steps) {
        u32 next;
        u32 run = FatRunLength(v, c, &next, want - i + 1);
        // A run of 0 means the chain could not be followed. No proper chain needs more hops than
        // the volume has clusters, so the step count cuts short a walk through a damaged one.
        if (run == 0 || steps > v->highestCluster) return false;
        if (want - i < run) {
            c += want - i;
            i = want;
            break;
        }
        if (next == 0) {
            // With 2048-byte clusters and a chain of 10, 11, 12, position 6144 wants index 3. The
            // run of 3 ends the chain there, so the result is cluster 12, index 2, with *atEnd
            // set. A position further on, or inside a cluster that does not exist, is an error.
            if (i + run == want && (pos & v->clusterMask) == 0) {
                *cluster = c + run - 1;
                *index = want - 1;
                *atEnd = true;
                f->cluster = *cluster;
                f->clusterIndex = *index;
                f->runCluster = runC;
                f->runIndex = runI;
                return true;
            }
            FatSetError(kFatErrNoSpace);
            return false;
        }
        // When next simply follows the run, the stretch is unbroken and keeps its old start. Only
        // a jump elsewhere on the medium begins a new stretch.
        if (next != c + run) {
            runC = next;
            runI = i + run;
        }
        i += run;
        c = next;
    }
    // The first cluster comes from the directory entry and may have been used without any walk, so
    // the number is checked before it is handed out or kept as a hint.
    if (!FatIsValidCluster(v, c)) {
        FatSetError(kFatErrNoSpace);
        return false;
    }
    *cluster = c;
    *index = i;
    // The four hint fields are stored together and only on success, so cluster always belongs to
    // the stretch that starts at runCluster.
    f->cluster = c;
    f->clusterIndex = i;
    f->runCluster = runC;
    f->runIndex = runI;
    return true;
}

// Number of consecutive clusters from cluster that belong to the chain (at most wanted).
u32 ContiguousClusters(FatVolume* v, u32 cluster, u32 wanted) {
    u32 next;
    u32 run = FatRunLength(v, cluster, &next, wanted);
    // The cluster itself is already known to belong to the chain, so when the run cannot be
    // determined the transfer goes on with that one cluster.
    return run ? run : 1;
}

// Whole sectors that can move straight between the caller's buffer and the device from a
// sector-aligned position inCluster bytes into cluster: at most remaining / 512, and no
// further than the clusters that follow it on the medium.
u32 WholeSectorRun(FatVolume* v, u32 cluster, u32 inCluster, u32 remaining) {
    // With 4 sectors per cluster, 1024 bytes into a cluster and 5000 bytes remaining, 9 whole
    // sectors are wanted, which touch 3 clusters. If all 3 are consecutive, 10 sectors are
    // available and 9 are moved; if only the first is, 2 are moved. The last 392 bytes are left to
    // the buffered path.
    u32 wantedSectors = remaining / kFatSectorBytes;
    u32 wantedClusters =
        ((inCluster >> 9) + wantedSectors + v->sectorsPerCluster - 1) >> v->log2SectorsPerCluster;
    u32 run = ContiguousClusters(v, cluster, wantedClusters);
    u32 avail = (run << v->log2SectorsPerCluster) - (inCluster >> 9);
    return wantedSectors < avail ? wantedSectors : avail;
}

bool CommitRecord(FatVolume* v, FatOpenFile* f) {
    // Taken before the steps below, because the loop clears the dirty flag and the decision about
    // the device flush at the end still needs it.
    bool wrote = f->dirty || v->windowDirty;
    if (f->dirty) {
        // The entry is shared, so writing it once saves the changes of every handle on it. That is
        // why the loop below clears the flag on all of them, this one included.
        if (!FatUpdateEntry(v, RecordOf(f), true, f->stamp)) return false;
        for (FatOpenFile& other : FatDrive().files)
            if (!other.free && other.cursor->entry == RecordOf(f)) other.dirty = false;
    }
    if (!FatFlushWindow(v) || !FatWriteFsInfo(v)) return false;
    // Data written straight to the medium needs the device's flush even when the entry
    // did not change; a handle that only read needs nothing.
    return !(wrote || (f->mode & kModeWrite)) || FatDrive().device->Flush();
}

void Fill(FatStatus* s, const FatVolume* v, const u8* raw) {
    std::memset(s, 0, sizeof *s);
    u8 a = raw[11];
    s->mode = 0x0080;
    if (!(a & kFatAttrReadOnly)) s->mode |= 0x0100;
    if (a & kFatAttrDirectory) s->mode |= 0x4000;
    if (!(a & (kFatAttrDirectory | kFatAttrVolume))) s->mode |= 0x8000;
    s->size = GetU32(raw + 28);
    s->bytesPerCluster = v->bytesPerCluster;
    // Rounded up to units of 512 bytes, so 1025 bytes count as 3 blocks. The 64-bit sum keeps
    // sizes close to 4 GB from wrapping to a small number.
    s->blocks = u32((u64(s->size) + 511) / 512);
    s->date = GetU16(raw + 24);
    s->time = GetU16(raw + 22);
    // With the date in the upper half, a later moment gives a larger number. Both stamps come from
    // the entry's last-write fields.
    s->accessStamp = (u32(s->date) << 16) | s->time;
    s->changeStamp = s->accessStamp;
    s->drive = u16(FatActiveDrive());
    s->links = 1;
    s->drive2 = u16(FatActiveDrive());
    s->attributes = a;
}

} // namespace

// Returns the record's index within the selected drive, not a full handle; FatOpen adds the
// drive's part. The record is reset, so no hints of an earlier file remain, and it has no cursor
// yet.
i16 FatAllocateHandle() {
    for (int i = 0; i < kFatMaxOpenFiles; ++i) {
        if (!FatDrive().files[i].free) continue;
        FatDrive().files[i] = FatOpenFile{};
        FatDrive().files[i].free = false;
        return i16(i);
    }
    return -1;
}

// Takes an index within the selected drive, as FatAllocateHandle returns it. Nothing is committed
// here, so a caller that wants the entry saved must do that first.
void FatReleaseFile(i16 handle) {
    if (handle < 0 || handle >= kFatMaxOpenFiles) return;
    FatOpenFile& f = FatDrive().files[handle];
    if (f.cursor) FatReleaseCursor(f.cursor);
    f = FatOpenFile{};
    f.free = true;
}

// Action 1 commits each open file, 2 counts the files with an unsaved entry, and 3 releases the
// handles without committing. Action 1 stops at the first failure and returns how many succeeded,
// so a count below the number of open files reveals it. A volume other than the selected drive's
// gives 0.
int FatCloseFiles(FatVolume* v, int action) {
    int count = 0;
    for (int i = 0; i < kFatMaxOpenFiles; ++i) {
        FatOpenFile& f = FatDrive().files[i];
        if (f.free || v != &FatDrive().volume) continue;
        if (action == 1) {
            if (!CommitRecord(v, &f)) return count;
            ++count;
        } else if (action == 2) {
            if (f.dirty) ++count;
        } else if (action == 3) {
            FatReleaseFile(i16(i));
            ++count;
        }
    }
    return count;
}

int FatOpenFileCount() {
    tFatEntry entry;
    int n = 0;
    // Goes through the drive states directly, so the selected drive stays as it was.
    for (const FatDriveState& drive : gFatLayer.drives) {
        for (const FatOpenFile& f : drive.files) n += f.free ? 0 : 1;
    }
    return n;
}

i16 FatOpen(const char* path, u16 mode) {
    tFatEntry entry;
    u16 access = mode & 3;
    bool write = access == kFatOpenWrite || access == kFatOpenReadWrite;
    // Write-only access creates a missing file even without the create flag; the other access
    // modes need the flag.
    bool create = access == kFatOpenWrite || (mode & kFatOpenCreate);
    if (!FatSelectDrive(FatDriveOfPath(path))) return -1;
    // Room for the handle comes first: a refused open changes nothing.
    int freeFiles = 0, freeCursors = 0;
    for (const FatOpenFile& f : FatDrive().files) freeFiles += f.free ? 1 : 0;
    for (const FatDirCursor& c : FatDrive().cursors) freeCursors += c.inUse ? 0 : 1;
    // This check is why the handle and the cursor taken at the end are used without a test of
    // their own. Both come from the selected drive, so the drive must not change in between.
    if (freeFiles == 0 || freeCursors == 0) {
        FatSetError(kFatErrTooManyFiles);
        return -1;
    }
    FatWalk w;
    if (!FatWalkPath(path, create, &w)) return -1;
    // Directories and volume labels have entries like files do, but their contents must not be
    // read or written through a file handle.
    if (w.isRoot || (w.found && (w.entry.raw[11] & (kFatAttrDirectory | kFatAttrVolume)))) {
        FatSetError(kFatErrRefused);
        return -1;
    }
    FatVolume* v = FatActiveVolume();
    if (w.found) {
        if (write && (w.entry.raw[11] & kFatAttrReadOnly)) {
            FatSetError(kFatErrRefused);
            return -1;
        }
        // Cutting a file that another handle has open would pull it from under it.
        if (access == kFatOpenWrite && FatOpenCount(w.entry.location) > 0) {
            FatSetError(kFatErrShared);
            return -1;
        }
    } else {
        u8 templ[kFatEntryBytes];
        FatMakeTemplate(templ, kFatAttrArchive, 0, 0);
        if (!FatCreateEntry(v, w.parentCluster, w.name, w.nameLength, templ, &w.entry)) {
            // A refusal by FatCreateEntry keeps its own code, and every other cause is reported as
            // lack of space.
            if (FatGetLastError() != kFatErrRefused) FatSetError(kFatErrNoSpace);
            return -1;
        }
    }
    FatEntryRecord* record = FatTakeRecord(w.entry);
    if (!record) {
        FatSetError(kFatErrTooManyFiles);
        return -1;
    }
    // Write-only access empties an existing file. One that already has no clusters and size 0 is
    // skipped, which saves the writes to the medium.
    if (access == kFatOpenWrite && w.found) {
        u32 first = FatEntryCluster(v, record->raw);
        if (first != 0 || GetU32(record->raw + 28) != 0) {
            FatSetEntryCluster(record->raw, 0);
            PutU32(record->raw + 28, 0);
            // The emptied entry goes out before the chain is freed. In the opposite order, an
            // interruption could leave the entry pointing at clusters that are free to be given to
            // another file.
            bool ok = FatUpdateEntry(v, record, true, true);
            if (ok && FatIsValidCluster(v, first)) ok = FatFreeChain(v, first);
            ok = ok && FatFlushWindow(v);
            if (!ok) {
                // No cursor holds the record yet, so it has to be given back by hand on this path.
                FatReleaseRecord(record);
                FatSetError(kFatErrNoSpace);
                return -1;
            }
        }
    }
    i16 handle = FatAllocateHandle();
    // The record already counts as in use but has no cursor until the next two lines. Nothing that
    // scans the open files, such as ForgetHints, may run in between, as it would follow the
    // missing cursor.
    FatOpenFile& f = FatDrive().files[handle];
    f.cursor = FatTakeCursor();
    f.cursor->entry = record;
    f.mode = access == kFatOpenRead ? kModeRead : access == kFatOpenWrite ? kModeWrite
                                                                          : kModeRead | kModeWrite;
    // CommitRecord passes this on only when the handle is dirty, so by itself it causes no entry
    // to be written.
    f.stamp = write;
    FatSetError(kFatOk);
    return i16(FatActiveDrive() * kFatMaxOpenFiles + handle);
}

i32 FatRead(i16 handle, void* buffer, u32 count) {
    tFatEntry entry;
    FatOpenFile* f = FileOf(handle);
    if (!f) return -1;
    if (!(f->mode & kModeRead)) {
        FatSetError(kFatErrBadHandle);
        return -1;
    }
    if (!FatCheckDrive(FatActiveDrive())) return -1;
    FatVolume* v = FatActiveVolume();
    u32 size = SizeOf(f);
    // Reading at the end of the file gives 0 bytes and is not an error. It also leaves the
    // position below the size, so the subtraction on the next line cannot wrap.
    if (f->position >= size || count == 0) return 0;
    if (count > size - f->position) count = size - f->position;
    // The result is a signed 32-bit count, so a larger request is shortened and the caller has to
    // read again for the rest.
    if (count > 0x7FFFFFFF) count = 0x7FFFFFFF;
    u8* out = static_cast<u8*>(buffer);
    // The work is done on a copy of the position, which is stored only after the last chunk. A
    // failed read therefore leaves the position unchanged, though part of the buffer may be
    // filled.
    u32 p = f->position, remaining = count;
    while (remaining) {
        u32 cluster, index;
        bool atEnd;
        if (!Locate(v, f, p, &cluster, &index, &atEnd)) return -1;
        if (cluster == 0 || atEnd) {
            FatSetError(kFatErrNoSpace); // the chain is shorter than the size
            return -1;
        }
        u32 inCluster = p & v->clusterMask;
        u32 sector = FatClusterSector(v, cluster) + (inCluster >> 9);
        u32 inSector = p & 511;
        u32 chunk;
        // Partial sectors go through the sector buffer, whole ones straight to the caller. With
        // 2048-byte clusters, 2000 bytes from position 500 are split into 12 buffered bytes, 3
        // direct sectors and 452 buffered bytes.
        if (inSector || remaining < kFatSectorBytes) {
            chunk = kFatSectorBytes - inSector < remaining ? kFatSectorBytes - inSector : remaining;
            const u8* data = FatBufferRead(v, sector);
            if (!data) return -1;
            std::memcpy(out, data + inSector, chunk);
        } else {
            u32 n = WholeSectorRun(v, cluster, inCluster, remaining);
            if (!FatReadSectors(v->drive, sector, out, n)) return -1;
            chunk = n * kFatSectorBytes;
        }
        out += chunk;
        p += chunk;
        remaining -= chunk;
        // Keep the cluster that holds the last byte as the hint.
        u32 moved = ((p - 1) >> (9 + v->log2SectorsPerCluster)) - index;
        // Adding moved is valid because a chunk never leaves a run of consecutive clusters. It is
        // computed from p - 1 since p may lie exactly at the end of the chain, where no cluster
        // exists.
        f->cluster = cluster + moved;
        f->clusterIndex = index + moved;
    }
    f->position = p;
    return i32(count);
}

i32 FatWrite(i16 handle, const void* buffer, u32 count) {
    tFatEntry entry;
    FatOpenFile* f = FileOf(handle);
    if (!f) return -1;
    if (!(f->mode & kModeWrite)) {
        FatSetError(kFatErrBadHandle);
        return -1;
    }
    if (count == 0) return 0;
    if (!FatCheckDrive(FatActiveDrive())) return -1;
    FatVolume* v = FatActiveVolume();
    u32 size = SizeOf(f);
    if (f->position > size) f->position = size;
    if ((f->mode & kModeAppend) && size) f->position = size;
    // The entry holds the size in 32 bits and the result is a signed 32-bit count. The sum is made
    // in 64 bits so that it cannot wrap and pass the test.
    if (u64(f->position) + count > 0xFFFFFFFFull || count > 0x7FFFFFFF) {
        FatSetError(kFatErrNoSpace);
        return -1;
    }
    // Locate and the loop below change the hints as they go, so the starting values are kept for
    // the failure path.
    const u32 savedPosition = f->position, savedCluster = f->cluster, savedIndex = f->clusterIndex;
    const u32 savedRunCluster = f->runCluster, savedRunIndex = f->runIndex;
    const u32 oldFirst = FirstOf(v, f);
    // Only the first allocation of this call is remembered. Later ones are chained behind it, so
    // freeing from firstNew, or cutting after lastBeforeNew, takes all of them back.
    u32 firstNew = 0, lastBeforeNew = 0;
    const u8* in = static_cast<const u8*>(buffer);
    u32 p = f->position, remaining = count;
    bool ok = true;
    while (remaining && ok) {
        u32 cluster, index;
        bool atEnd;
        if (!Locate(v, f, p, &cluster, &index, &atEnd)) {
            ok = false;
            break;
        }
        if (cluster == 0 || atEnd) {
            // The position is on a cluster boundary here, so only the remaining bytes count: 5000
            // bytes with 2048-byte clusters need 3.
            u32 wanted = (remaining + v->clusterMask) >> (9 + v->log2SectorsPerCluster);
            u32 last = cluster, first;
            // Fewer clusters than wanted are accepted. When they are full, Locate reports the end
            // of the chain again and the loop asks for more; only 0 ends the write.
            if (FatAllocate(v, &last, wanted, &first) == 0) {
                ok = false;
                break;
            }
            if (!firstNew) {
                firstNew = first;
                lastBeforeNew = cluster;
            }
            if (cluster == 0) {
                // An empty file has no last cluster to link from, so the new chain is attached
                // through the directory entry.
                SetFirst(f, first);
                index = 0;
            } else {
                ++index;
            }
            // The new clusters carry on the stretch when they follow the old last one.
            if (cluster == 0 || first != cluster + 1) {
                f->runCluster = first;
                f->runIndex = index;
            }
            cluster = first;
            f->cluster = cluster;
            f->clusterIndex = index;
            f->dirty = true;
        }
        u32 inCluster = p & v->clusterMask;
        u32 sector = FatClusterSector(v, cluster) + (inCluster >> 9);
        u32 inSector = p & 511;
        u32 chunk;
        if (inSector || remaining < kFatSectorBytes) {
            // Size is still the size before this write. If it is 1000, a write at 1000 must read
            // the sector from 512 to keep bytes 512 to 999, whereas the sector from 1024 can be
            // claimed without reading.
            chunk = kFatSectorBytes - inSector < remaining ? kFatSectorBytes - inSector : remaining;
            // A sector wholly past the end holds nothing worth reading.
            u8* data = (p - inSector >= size) ? FatBufferClaim(v, sector) : FatBufferRead(v, sector);
            if (!data) {
                ok = false;
                break;
            }
            std::memcpy(data + inSector, in, chunk);
            ok = FatBufferWrite(v);
        } else {
            u32 n = WholeSectorRun(v, cluster, inCluster, remaining);
            // Sectors written directly bypass the buffer, so a copy it holds of one of them would
            // be out of date and must be dropped first.
            FatBufferInvalidate(v, sector, n);
            ok = FatWriteSectors(v->drive, sector, in, n);
            chunk = n * kFatSectorBytes;
        }
        if (!ok) break;
        in += chunk;
        p += chunk;
        remaining -= chunk;
        u32 moved = ((p - 1) >> (9 + v->log2SectorsPerCluster)) - index;
        f->cluster = cluster + moved;
        f->clusterIndex = index + moved;
    }
    if (!ok) {
        // Nothing changes: the position stays, and clusters taken for this write go back
        // so the chain still matches the unchanged size.
        f->position = savedPosition;
        f->cluster = savedCluster;
        f->clusterIndex = savedIndex;
        f->runCluster = savedRunCluster;
        f->runIndex = savedRunIndex;
        if (firstNew) {
            // A zero here means the file had no clusters before, so the whole new chain is freed
            // and the entry gets its old first cluster back. Otherwise the old chain ends at its
            // former last cluster again.
            if (lastBeforeNew == 0) {
                FatFreeChain(v, firstNew);
                SetFirst(f, oldFirst);
            } else {
                FatCutAfter(v, lastBeforeNew);
            }
            FatFlushWindow(v);
            // This also drops the hints restored above, so the next access walks from the first
            // cluster.
            ForgetHints(RecordOf(f));
        }
        FatSetError(kFatErrNoSpace);
        return -1;
    }
    f->position = p;
    // The size grows only after all data has been accepted, so a failed write never shows a larger
    // file. Overwriting inside the file does not change the size.
    if (p > size) {
        SetSize(f, p);
        f->dirty = true;
    }
    f->endOfAllocation = (p & v->clusterMask) == 0;
    f->stamp = true;
    return i32(count);
}

i64 FatSeek(i16 handle, i64 offset, u32 whence, u16* failed) {
    tFatEntry entry;
    if (failed) *failed = 0;
    FatOpenFile* f = FileOf(handle);
    // Failure is reported three ways at once: through *failed when given, the error code and the
    // result -1.
    auto fail = [&](u16 error) -> i64 {
        if (failed) *failed = 1;
        FatSetError(error);
        return -1;
    };
    if (!f) return fail(kFatErrBadHandle);
    if (!FatCheckDrive(FatActiveDrive())) return fail(kFatErrBadSeek);
    FatVolume* v = FatActiveVolume();
    u32 size = SizeOf(f);
    i64 base;
    switch (whence) {
    case 0: base = 0; break;
    case 1: base = f->position; break;
    case 2: base = size; break;
    default: return fail(kFatErrBadSeek);
    }
    i64 target = base + offset;
    if (target < 0) return fail(kFatErrBadSeek);
    // Seeking never extends a file. With a size of 1000, going 50 past the end stops at 1000, and
    // that is the position returned.
    if (target > i64(size)) target = size;
    u32 cluster, index;
    bool atEnd;
    // Locating the target now leaves the hints ready for the next transfer. A chain too short for
    // the size is noticed here too, before the position changes.
    if (!Locate(v, f, u32(target), &cluster, &index, &atEnd)) return fail(kFatErrBadSeek);
    f->position = u32(target);
    f->endOfAllocation = atEnd;
    return target;
}

i64 FatTell(i16 handle) {
    tFatEntry entry;
    FatOpenFile* f = FileOf(handle);
    return f ? i64(f->position) : -1;
}

bool FatTruncate(i16 handle, u32 length) {
    tFatEntry entry;
    FatOpenFile* f = FileOf(handle);
    if (!f) return false;
    if (!(f->mode & kModeWrite)) {
        FatSetError(kFatErrBadHandle);
        return false;
    }
    FatEntryRecord* r = RecordOf(f);
    // Other handles on the same entry could hold positions and hints in the part to be cut, so the
    // handle must be the only one.
    if (r->useCount > 1) {
        FatSetError(kFatErrShared);
        return false;
    }
    if (!FatCheckDrive(FatActiveDrive())) return false;
    FatVolume* v = FatActiveVolume();
    u32 size = SizeOf(f);
    // Only shortening is possible; even the current size is refused.
    if (length >= size) {
        FatSetError(kFatErrBadSeek);
        return false;
    }
    // Rounded up to whole clusters: 5000 bytes with 2048-byte clusters keep 3, and the one with
    // index 2 becomes the last. It is looked up before anything is changed, so a broken chain
    // leaves the file as it was.
    u32 keep = u32((u64(length) + v->clusterMask) >> (9 + v->log2SectorsPerCluster));
    u32 first = FirstOf(v, f);
    u32 keepLast = 0;
    if (keep > 0) {
        keepLast = first ? FatClusterAt(v, first, keep - 1) : 0;
        if (!keepLast) {
            FatSetError(kFatErrNoSpace);
            return false;
        }
    }
    SetSize(f, length);
    if (keep == 0) {
        SetFirst(f, 0);
        PutU16(r->raw + 18, 0);
    }
    // The hints may name clusters that are about to be freed.
    ForgetHints(r);
    f->position = length;
    bool ok = FatUpdateEntry(v, r, true, true);
    f->dirty = false;
    // The entry first, then the clusters: an interruption leaks clusters at worst.
    if (ok && keep == 0 && FatIsValidCluster(v, first)) ok = FatFreeChain(v, first);
    if (ok && keep > 0) ok = FatCutAfter(v, keepLast);
    ok = ok && FatFlushWindow(v);
    if (!ok) FatSetError(kFatErrNoSpace);
    f->endOfAllocation = true;
    return ok;
}

bool FatCommitFile(i16 handle) {
    tFatEntry entry;
    FatOpenFile* f = FileOf(handle);
    if (!f) return false;
    if (!FatCheckDrive(FatActiveDrive())) return false;
    if (!CommitRecord(FatActiveVolume(), f)) {
        FatSetError(kFatErrNoSpace);
        return false;
    }
    return true;
}

i16 FatClose(i16 handle) {
    tFatEntry entry;
    FatOpenFile* f = FileOf(handle);
    if (!f) return -1;
    bool ok = true;
    // Without a mounted volume there is nothing to commit to, but the handle is still released.
    if (FatIsMounted(FatActiveDrive())) {
        ok = CommitRecord(FatActiveVolume(), f);
        if (!ok) FatSetError(kFatErrNoSpace);
    }
    // Released even when the commit failed, so the caller cannot try again with this handle. The
    // remainder strips the drive's part, and FileOf has already selected the drive.
    FatReleaseFile(i16(handle % kFatMaxOpenFiles));
    return ok ? 0 : -1;
}

i32 FatFileStatus(i16 handle, FatStatus* status) {
    tFatEntry entry;
    FatOpenFile* f = FileOf(handle);
    if (!f || !status) return -1;
    // Read from the record in memory, so growth that is not yet committed shows in the size.
    Fill(status, FatActiveVolume(), RecordOf(f)->raw);
    return 0;
}

i32 FatStatusByName(const char* path, FatStatus* status) {
    tFatEntry entry;
    FatWalk w;
    if (!status || !FatWalkPath(path, false, &w)) return -1;
    if (w.isRoot) {
        // The root has no directory entry of its own, so a zeroed one with the directory attribute
        // stands in, giving size 0 and no date.
        u8 raw[kFatEntryBytes] = {};
        raw[11] = kFatAttrDirectory;
        Fill(status, FatActiveVolume(), raw);
        return 0;
    }
    // For an open file the record in memory can be newer than the entry on the medium, so it is
    // preferred.
    FatEntryRecord* r = FatFindRecord(w.entry.location.sector, w.entry.location.index);
    Fill(status, FatActiveVolume(), r ? r->raw : w.entry.raw);
    return 0;
}

u32 FatReserveContiguous(i16 handle, u32 clusters, u32 startHint) {
    tFatEntry entry;
    FatOpenFile* f = FileOf(handle);
    if (!f || clusters == 0) return 0;
    if (!(f->mode & kModeWrite)) {
        FatSetError(kFatErrBadHandle);
        return 0;
    }
    // Set in advance so that the plain returns of 0 below carry an error; it is cleared only at
    // the very end.
    FatSetError(kFatErrNoSpace);
    if (!FatCheckDrive(FatActiveDrive())) return 0;
    FatVolume* v = FatActiveVolume();
    u32 first = FirstOf(v, f);
    u32 last = first ? FatLastCluster(v, first) : 0;
    if (first && !last) return 0;
    // The full size of the new clusters is added to the size as it stands, without rounding it up
    // first: 100 bytes plus 2 clusters of 2048 give 4196.
    u64 grown = u64(SizeOf(f)) + u64(clusters) * v->bytesPerCluster;
    if (grown > 0xFFFFFFFFull) return 0;
    // Search a run of free clusters from the hint, then from the start.
    u32 best = 0, found = 0;
    u32 from = FatIsValidCluster(v, startHint) ? startHint : 2;
    // The first pass runs from the hint to the last cluster, the second from cluster 2 to just
    // before the hint. The run restarts with each pass because the two ends of the volume are not
    // neighbours.
    for (int pass = 0; pass < 2 && !found; ++pass) {
        u32 lo = pass == 0 ? from : 2;
        u32 hi = pass == 0 ? v->highestCluster : from - 1;
        u32 runStart = 0, run = 0;
        for (u32 c = lo; c <= hi && c >= lo; ++c) {
            u32 value;
            if (!FatReadEntry(v, c, &value)) return 0;
            if (value != 0) {
                run = 0;
                continue;
            }
            if (run == 0) runStart = c;
            if (++run > best) best = run;
            if (run == clusters) {
                found = runStart;
                break;
            }
        }
    }
    // The length of the longest run seen tells the caller what could fit. It is always smaller
    // than the number asked for, even when capped, so only a result equal to clusters means
    // success.
    if (!found) return best > 0xFFFF ? 0xFFFF : best;
    // The new chain is complete before the file is linked to it below. Three clusters from 50
    // become 50 to 51, 51 to 52, and 52 with the end mark.
    for (u32 i = 0; i < clusters; ++i)
        if (!FatWriteEntry(v, found + i, i + 1 < clusters ? found + i + 1 : kFatEndOfChain))
            return 0;
    if (last) {
        if (!FatWriteEntry(v, last, found)) return 0;
    } else {
        SetFirst(f, found);
    }
    // The count is adjusted only if it is known, and it stops at 0 instead of wrapping.
    if (v->freeCounted) v->freeCount = v->freeCount >= clusters ? v->freeCount - clusters : 0;
    SetSize(f, u32(grown));
    f->dirty = true;
    if (!CommitRecord(v, f)) return 0;
    FatSetError(kFatOk);
    return clusters;
}
