// The FAT: its window sector, entries of the three widths, chains, runs and allocation.
#include "storage/fat/fat_internal.h"

namespace {

// FAT sector and byte offset of a cluster's entry.
void EntryPlace(const FatVolume* v, u32 cluster, u32* sectorIndex, u32* offset) {
    u64 byte;
    switch (v->fatType) {
    // An entry takes one and a half bytes. Cluster 341 starts at byte 341 + 170 = 511, the last of
    // sector 0, and its second byte is the first of sector 1.
    case kFatType12: byte = u64(cluster) + cluster / 2; break;
    case kFatType16: byte = u64(cluster) * 2; break;
    default: byte = u64(cluster) * 4; break;
    }
    *sectorIndex = u32(byte / kFatSectorBytes);
    *offset = u32(byte % kFatSectorBytes);
}

bool LoadWindow(FatVolume* v, u32 index) {
    if (v->windowIndex == index) return true;
    // There is one window, so pending changes go out before it is replaced. If that fails, the old
    // window stays in place with its changes.
    if (!FatFlushWindow(v)) return false;
    // A higher index would lie past the first copy of the FAT.
    if (index >= v->sectorsPerFat) {
        FatSetError(kFatErrTransfer);
        return false;
    }
    // Marked empty before the read, so that a failed read is not later taken for a loaded sector.
    v->windowIndex = 0xFFFFFFFF;
    if (!FatReadSectors(v->drive, v->reservedSectors + index, v->window, 1)) return false;
    v->windowIndex = index;
    return true;
}

// Reads one byte of the FAT through the window.
bool FatByte(FatVolume* v, u32 index, u32 offset, u8* out) {
    if (!LoadWindow(v, index)) return false;
    *out = v->window[offset];
    return true;
}

bool SetFatByte(FatVolume* v, u32 index, u32 offset, u8 value, u8 keepMask) {
    if (!LoadWindow(v, index)) return false;
    // Bits set in keepMask come from the old byte and the others from value; two neighbouring
    // FAT12 entries share a byte.
    v->window[offset] = u8((v->window[offset] & keepMask) | (value & ~keepMask));
    v->windowDirty = true;
    return true;
}

// Brings the three widths to common values, so that the chain code need not know the width; 0
// stays 0 and means free. 0xFFF is an end of chain on FAT12 but an ordinary number on FAT16.
u32 Normalise(u16 fatType, u32 raw) {
    u32 bad = fatType == kFatType12 ? 0xFF7 : fatType == kFatType16 ? 0xFFF7 : 0x0FFFFFF7;
    if (fatType == kFatType32) raw &= 0x0FFFFFFF;
    if (raw == bad) return kFatBadCluster;
    if (raw > bad) return kFatEndOfChain;
    return raw;
}

bool IsFree(FatVolume* v, u32 cluster, bool* free) {
    u32 value;
    if (!FatReadEntry(v, cluster, &value)) return false;
    *free = value == 0;
    return true;
}

// First free cluster in [from, to], 0 when none (or on failure, *failed set).
u32 SearchFree(FatVolume* v, u32 from, u32 to, bool* failed) {
    // Entries 0 and 1 belong to no data cluster, which is also why 0 can mean "none found".
    if (from < 2) from = 2;
    if (to > v->highestCluster) to = v->highestCluster;
    // The second test ends the loop if c wraps around to 0.
    for (u32 c = from; c <= to && c >= from; ++c) {
        bool free;
        if (!IsFree(v, c, &free)) {
            *failed = true;
            return 0;
        }
        if (free) return c;
    }
    return 0;
}

void Remember(u32 first, u32 length, u32 follower) {
    FatExtentCache& cache = FatDrive().extents;
    // A full cache gives up its last entry to make room at the front. The order is by time of
    // entry; a hit does not move an extent.
    int keep = cache.count < kFatExtentCacheSize ? cache.count : kFatExtentCacheSize - 1;
    std::memmove(&cache.entries[1], &cache.entries[0], sizeof(FatExtent) * keep);
    cache.entries[0] = FatExtent{first, length, follower};
    cache.count = u16(keep + 1);
}

} // namespace

void FatClearExtents() { FatDrive().extents.count = 0; }

// The dirty flag is cleared only after the last copy is written, so after a failure the next flush
// writes all copies again. With 32 reserved sectors, window 5 and 100 sectors per FAT, the copies
// go to sectors 37, 137 and so on.
bool FatFlushWindow(FatVolume* v) {
    if (!v->windowDirty) return true;
    // Every copy of the FAT, so that the copies agree.
    u32 sector = v->reservedSectors + v->windowIndex;
    for (u32 copy = 0; copy < v->fatCount; ++copy)
        if (!FatWriteSectors(v->drive, sector + copy * v->sectorsPerFat, v->window, 1)) return false;
    v->windowDirty = false;
    return true;
}

bool FatReadEntry(FatVolume* v, u32 cluster, u32* value) {
    // Entries 0 and 1 can be read here, although FatWriteEntry refuses to change them.
    if (cluster > v->highestCluster) {
        FatSetError(kFatErrNoSpace);
        return false;
    }
    u32 index, offset;
    EntryPlace(v, cluster, &index, &offset);
    if (!LoadWindow(v, index)) return false;
    u32 raw;
    if (v->fatType == kFatType16) {
        raw = GetU16(v->window + offset);
    } else if (v->fatType == kFatType32) {
        raw = GetU32(v->window + offset);
    } else {
        // The low byte must be copied first: when the entry crosses a sector end, FatByte replaces
        // the window it came from.
        u8 lo = v->window[offset], hi;
        if (offset + 1 < kFatSectorBytes) {
            hi = v->window[offset + 1];
        } else if (!FatByte(v, index + 1, 0, &hi)) {
            return false;
        }
        u16 word = u16(lo | (hi << 8));
        // An odd cluster owns the upper twelve bits and an even one the lower twelve: from 0x1234
        // an odd cluster gets 0x123 and an even one 0x234.
        raw = (cluster & 1) ? (word >> 4) : (word & 0x0FFF);
    }
    *value = Normalise(v->fatType, raw);
    return true;
}

bool FatWriteEntry(FatVolume* v, u32 cluster, u32 value) {
    if (cluster < 2 || cluster > v->highestCluster) {
        FatSetError(kFatErrNoSpace);
        return false;
    }
    // A single changed link can split, lengthen or redirect a cached run, so the whole cache is
    // dropped.
    FatClearExtents();
    u32 index, offset;
    EntryPlace(v, cluster, &index, &offset);
    if (!LoadWindow(v, index)) return false;
    // The change stays in memory until FatFlushWindow runs, directly or because another FAT sector
    // is loaded.
    v->windowDirty = true;
    if (v->fatType == kFatType16) {
        PutU16(v->window + offset, u16(value));
        return true;
    }
    if (v->fatType == kFatType32) {
        // The top four bits are reserved and kept as they are.
        u32 old = GetU32(v->window + offset);
        PutU32(v->window + offset, (old & 0xF0000000) | (value & 0x0FFFFFFF));
        return true;
    }
    u32 v12 = value & 0x0FFF;
    u8 lo, hi;
    u8 keepLo, keepHi;
    // For 0xABC an odd cluster stores 0xC0 and 0xAB and keeps the low half of the first byte; an
    // even one stores 0xBC and 0x0A and keeps the high half of the second.
    if (cluster & 1) {
        lo = u8(v12 << 4);
        hi = u8(v12 >> 4);
        keepLo = 0x0F;
        keepHi = 0x00;
    } else {
        lo = u8(v12);
        hi = u8(v12 >> 8);
        keepLo = 0x00;
        keepHi = 0xF0;
    }
    if (!SetFatByte(v, index, offset, lo, keepLo)) return false;
    if (offset + 1 < kFatSectorBytes) return SetFatByte(v, index, offset + 1, hi, keepHi);
    // The second byte lies in the next FAT sector; loading it first flushes the window with the
    // first byte.
    return SetFatByte(v, index + 1, 0, hi, keepHi);
}

// The end of a chain is a success with *next = 0, while a link that is not a valid cluster is a
// failure.
bool FatFollow(FatVolume* v, u32 cluster, u32* next) {
    if (!FatIsValidCluster(v, cluster)) {
        FatSetError(kFatErrNoSpace);
        return false;
    }
    u32 value;
    if (!FatReadEntry(v, cluster, &value)) return false;
    if (value == kFatEndOfChain) {
        *next = 0;
        return true;
    }
    if (!FatIsValidCluster(v, value)) {
        FatSetError(kFatErrNoSpace);
        return false;
    }
    *next = value;
    return true;
}

u32 FatNextCluster(FatVolume* v, u32 cluster) {
    u32 next;
    // The end of the chain and a failure both give 0 here; FatFollow tells them apart.
    return FatFollow(v, cluster, &next) ? next : 0;
}

// Returns how many consecutive clusters start at cluster, at most wanted, with the cluster after
// them in *next; 0 means failure. For the chain 10, 11, 12, 20 a wanted of 2 gives 2 and next 12,
// a wanted of 8 gives 3 and next 20.
u32 FatRunLength(FatVolume* v, u32 cluster, u32* next, u32 wanted) {
    if (wanted == 0) wanted = 1;
    if (!v->windowDirty) {
        const FatExtentCache& cache = FatDrive().extents;
        for (int i = 0; i < cache.count; ++i) {
            const FatExtent& e = cache.entries[i];
            if (cluster < e.first || cluster - e.first >= e.length) continue;
            // A request may begin inside a cached run. With first 10, length 5 and follower 40,
            // cluster 12 leaves a rest of 3: wanted 2 gives next 14, wanted 3 gives next 40.
            u32 rest = e.first + e.length - cluster;
            if (wanted < rest) {
                *next = cluster + wanted;
                return wanted;
            }
            *next = e.follower;
            return rest;
        }
    }
    // Walk the whole run (not only what was asked for) so that the next request
    // further along the same run is answered from the cache; with FAT changes pending
    // nothing is cached, and the walk stops at what was asked for.
    const bool cacheable = !v->windowDirty;
    u32 length = 1;
    u32 c = cluster;
    u32 following;
    for (;;) {
        if (!FatFollow(v, c, &following)) return 0;
        // The end of the chain arrives as 0 and so also ends the run. The length limit bounds the
        // walk.
        if (following != c + 1 || length >= v->highestCluster) break;
        if (!cacheable && length >= wanted) break;
        c = following;
        ++length;
    }
    if (cacheable && !v->windowDirty) Remember(cluster, length, following);
    // The walk may have gone beyond the request, so the answer is cut back to what was asked for.
    if (wanted < length) {
        *next = cluster + wanted;
        return wanted;
    }
    *next = following;
    return length;
}

// *last is the tail of the chain to extend, or 0 for a new chain. The result is one consecutive
// run that may be shorter than wanted; a caller can ask again with the updated *last. On failure
// the result is 0 and *first and *last are unchanged.
u32 FatAllocate(FatVolume* v, u32* last, u32 wanted, u32* first) {
    u32 p = *last;
    // A known count of 0 spares a search of the whole table.
    if (v->freeCounted && v->freeCount == 0) {
        FatSetError(kFatErrNoSpace);
        return 0;
    }
    bool failed = false;
    u32 found = 0;
    u32 searchStart;
    if (p == 0) {
        searchStart = v->nextFreeHint;
        found = SearchFree(v, searchStart, v->highestCluster, &failed);
    } else {
        // Searching from the tail onwards tends to keep the file in one run. The later searches go
        // back to the hint, then to the lower clusters, and last over the whole table.
        searchStart = p;
        found = SearchFree(v, p, v->highestCluster, &failed);
        if (!found && !failed && p >= v->nextFreeHint)
            found = SearchFree(v, v->nextFreeHint, p, &failed);
    }
    if (!found && !failed && (p == 0 || p >= v->lowestCluster) && searchStart > v->lowestCluster)
        found = SearchFree(v, v->lowestCluster, searchStart - 1, &failed);
    if (!found && !failed) found = SearchFree(v, 2, v->highestCluster, &failed);
    if (!found) {
        if (!failed) FatSetError(kFatErrNoSpace);
        return 0;
    }
    u32 count = 1;
    u32 cur = found;
    // Grows the run while the next cluster is free. With found 50 and wanted 3, the links 50 to 51
    // and 51 to 52 are written here, and 52 gets the end mark after the loop.
    while (count < wanted && cur < v->highestCluster) {
        bool free;
        if (!IsFree(v, cur + 1, &free)) return 0;
        if (!free) break;
        if (!FatWriteEntry(v, cur, cur + 1)) return 0;
        ++cur;
        ++count;
    }
    if (!FatWriteEntry(v, cur, kFatEndOfChain)) return 0;
    if (cur >= v->nextFreeHint && cur < v->highestCluster) v->nextFreeHint = cur + 1;
    // The old tail is linked last, when the new run already has its end mark.
    if (p != 0 && !FatWriteEntry(v, p, found)) return 0;
    if (v->freeCounted) v->freeCount = v->freeCount >= count ? v->freeCount - count : 0;
    *first = found;
    *last = cur;
    return count;
}

// near only says where to begin searching. The cluster returned is a chain of its own, ended and
// not linked to near; 0 means failure.
u32 FatAllocateOne(FatVolume* v, u32 near) {
    u32 last = near;
    if (last != 0 && !FatIsValidCluster(v, last)) last = 0;
    // A new chain near the parent: search from there without linking to it.
    bool failed = false;
    u32 from = last ? last : v->nextFreeHint;
    u32 found = SearchFree(v, from, v->highestCluster, &failed);
    if (!found && !failed) found = SearchFree(v, 2, from, &failed);
    if (!found) {
        if (!failed) FatSetError(kFatErrNoSpace);
        return 0;
    }
    if (!FatWriteEntry(v, found, kFatEndOfChain)) return 0;
    if (found >= v->nextFreeHint && found < v->highestCluster) v->nextFreeHint = found + 1;
    if (v->freeCounted && v->freeCount) --v->freeCount;
    return found;
}

bool FatFreeChain(FatVolume* v, u32 first) {
    u32 c = first;
    for (u32 steps = 0; c != 0; ++steps) {
        // More steps than there are clusters means that the chain loops.
        if (!FatIsValidCluster(v, c) || steps > v->highestCluster) {
            // A broken or looping chain: what was freed stays freed.
            FatSetError(kFatErrNoSpace);
            return false;
        }
        u32 value;
        // The link is read before the entry is cleared, since it is the only way to the rest of
        // the chain.
        if (!FatReadEntry(v, c, &value)) return false;
        if (value == 0) return true; // already free: the chain ended in a free cluster
        if (!FatWriteEntry(v, c, 0)) return false;
        // Moving the hint down lets a later search find the gap, but not below lowestCluster.
        if (c >= v->lowestCluster && c < v->nextFreeHint) v->nextFreeHint = c;
        if (v->freeCounted) ++v->freeCount;
        if (value == kFatEndOfChain || value == kFatBadCluster) return true;
        c = value;
    }
    return true;
}

bool FatCutAfter(FatVolume* v, u32 keepLast) {
    u32 rest;
    if (!FatFollow(v, keepLast, &rest)) return false;
    // The kept part is ended before the rest is freed, so it does not lead into free clusters.
    if (!FatWriteEntry(v, keepLast, kFatEndOfChain)) return false;
    return rest == 0 || FatFreeChain(v, rest);
}

u32 FatLastCluster(FatVolume* v, u32 first) {
    u32 c = first;
    for (u32 steps = 0; steps <= v->highestCluster; ++steps) {
        u32 next;
        u32 run = FatRunLength(v, c, &next, 0xFFFFFFFF);
        if (run == 0) return 0;
        if (next == 0) return c + run - 1;
        // Together with the loop's own increment this counts each cluster of the run, so a looping
        // chain exceeds the limit and fails.
        steps += run - 1;
        c = next;
    }
    FatSetError(kFatErrNoSpace);
    return 0;
}

// index counts from 0. In the chain 10, 11, 12, 20, 21 index 4 passes the run of 3, leaving index
// 1 at cluster 20, and gives 21. An index past the end gives 0.
u32 FatClusterAt(FatVolume* v, u32 first, u32 index) {
    u32 c = first;
    u32 steps = 0;
    while (index > 0) {
        u32 next;
        u32 run = FatRunLength(v, c, &next, index + 1);
        if (run == 0) return 0;
        if (index < run) return c + index;
        index -= run;
        steps += run;
        if (next == 0 || steps > v->highestCluster) return 0;
        c = next;
    }
    return FatIsValidCluster(v, c) ? c : 0;
}

bool FatCountFree(FatVolume* v) {
    u32 count = 0;
    if (v->fatType == kFatType12) {
        // FAT12 entries can cross sector ends, so they are read one by one through the window.
        for (u32 c = 2; c <= v->highestCluster; ++c) {
            u32 value;
            if (!FatReadEntry(v, c, &value)) return false;
            if (value == 0) ++count;
        }
    } else {
        // Whole FAT sectors at a time, straight from the medium once the window is clean.
        if (!FatFlushWindow(v)) return false;
        static constinit u8 chunk[64 * kFatSectorBytes];
        u32 perSector = v->fatType == kFatType16 ? 256 : 128;
        u32 entries = v->highestCluster + 1;
        // Rounded up to whole sectors: 1001 entries on FAT16 need 4. The spare entries of the last
        // sector are left out by the test against highestCluster.
        u32 sectors = (entries + perSector - 1) / perSector;
        for (u32 s = 0; s < sectors;) {
            u32 n = sectors - s < 64 ? sectors - s : 64;
            if (!FatReadSectors(v->drive, v->reservedSectors + s, chunk, n)) return false;
            u32 base = s * perSector;
            u32 total = n * perSector;
            for (u32 i = 0; i < total; ++i) {
                u32 c = base + i;
                if (c < 2) continue;
                if (c > v->highestCluster) break;
                u32 raw = v->fatType == kFatType16 ? GetU16(chunk + i * 2)
                                                   : (GetU32(chunk + i * 4) & 0x0FFFFFFF);
                if (raw == 0) ++count;
            }
            s += n;
        }
    }
    // Stored only after a complete pass, so a failed read leaves the earlier count as it was.
    v->freeCount = count;
    v->freeCounted = true;
    return true;
}

bool FatWriteFsInfo(FatVolume* v) {
    if (v->fatType != kFatType32 || v->fsInfoSector == 0) return true;
    // 0xFFFFFFFF records that the free count is unknown.
    u32 free = v->freeCounted ? v->freeCount : 0xFFFFFFFF;
    u32 hint = v->nextFreeHint;
    if (free == v->fsInfoFree && hint == v->fsInfoHint) return true;
    // The sector is read first because only two of its fields change and the rest must survive the
    // write.
    u8* s = FatBufferRead(v, v->fsInfoSector);
    if (!s) return false;
    if (GetU32(s) != 0x41615252 || GetU32(s + 484) != 0x61417272) return true; // not ours to write
    PutU32(s + 488, free);
    PutU32(s + 492, hint);
    if (!FatBufferWrite(v)) return false;
    // Remembered only after a successful write, so after a failure the comparison above does not
    // skip the next attempt.
    v->fsInfoFree = free;
    v->fsInfoHint = hint;
    return true;
}
