// Directory reading and writing: entries, long-name runs, lookup and entry creation.
#include "storage/fat/fat_internal.h"

namespace {

// Byte offsets of the 13 UTF-16 characters in a 32-byte long-name entry. The gaps step over the
// attribute, type and checksum bytes (11 to 13) and the cluster field (26 and 27).
const u8 kLongCharOffsets[13] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};

bool IsLongEntry(const u8* raw) { return (raw[11] & 0x3F) == kFatAttrLongName; }

// Bitmap of alias tails in use, 1..kTailLimit (a directory holds at most 65536 entries,
// so one of these is always free).
constexpr u32 kTailLimit = kFatMaxDirEntries + 2;
// One bitmap serves all drives, so ChooseAlias relies on the file-system lock to keep two calls
// from mixing their bits.
constinit u8 gTailsUsed[kTailLimit / 8 + 1];

// Clears a cluster newly added to a directory; zero entries read as free and as the end of the
// directory. The sectors are written past the buffer, so buffered copies are dropped first. A
// cluster of 64 sectors takes four writes of 16.
bool ZeroCluster(FatVolume* v, u32 cluster) {
    static const u8 zeros[16 * kFatSectorBytes] = {};
    u32 first = FatClusterSector(v, cluster);
    u32 count = v->sectorsPerCluster;
    FatBufferInvalidate(v, first, count);
    for (u32 done = 0; done < count;) {
        u32 n = count - done < 16 ? count - done : 16;
        if (!FatWriteSectors(v->drive, first + done, zeros, n)) return false;
        done += n;
    }
    return true;
}

// Picks the alias with the smallest unused numeric tail.
bool ChooseAlias(FatVolume* v, u32 dirCluster, const u8* converted, u8* alias) {
    std::memset(gTailsUsed, 0, sizeof gTailsUsed);
    FatDirIter it;
    FatDirStart(v, dirCluster, &it);
    u8 raw[kFatEntryBytes];
    for (;;) {
        int r = FatDirNext(&it, raw);
        if (r < 0) return false;
        if (r == 0 || raw[0] == 0x00) break;
        if (raw[0] == 0xE5 || IsLongEntry(raw) || std::memcmp(raw + 8, converted + 8, 3) != 0)
            continue;
        // The last '~' counts, since the name itself may contain others. At most 7 digits can
        // follow it, so k cannot overflow.
        int tilde = -1;
        for (int i = 0; i < 8; ++i)
            if (raw[i] == '~') tilde = i;
        if (tilde < 0) continue;
        u32 k = 0;
        int i = tilde + 1;
        for (; i < 8 && raw[i] >= '0' && raw[i] <= '9'; ++i) k = k * 10 + (raw[i] - '0');
        if (i == tilde + 1 || k == 0 || k >= kTailLimit) continue;
        u8 candidate[8];
        FatApplyTail(converted, k, candidate);
        // A number is taken only if the entry equals the very alias this name would get with it;
        // the same tail on a different stem does not collide.
        if (std::memcmp(candidate, raw, 8) == 0) gTailsUsed[k / 8] |= u8(1 << (k % 8));
    }
    u32 n = 1;
    while (n < kTailLimit && (gTailsUsed[n / 8] & (1 << (n % 8)))) ++n;
    FatApplyTail(converted, n, alias);
    std::memcpy(alias + 8, converted + 8, 3);
    return true;
}

} // namespace

// Only FAT32 keeps a high half at offset 20: there 0x0001 with 0x0002 at offset 26 gives cluster
// 0x10002. On FAT12/16 those bytes are ignored.
u32 FatEntryCluster(const FatVolume* v, const u8* raw) {
    u32 c = GetU16(raw + 26);
    if (v->fatType == kFatType32) c |= u32(GetU16(raw + 20)) << 16;
    return c;
}

void FatSetEntryCluster(u8* raw, u32 cluster) {
    PutU16(raw + 26, u16(cluster));
    PutU16(raw + 20, u16(cluster >> 16));
}

void FatDirStart(FatVolume* v, u32 dirCluster, FatDirIter* it) {
    std::memset(it, 0, sizeof *it);
    it->volume = v;
    it->pos.dirCluster = dirCluster;
    if (dirCluster == 0 && v->fatType != kFatType32) {
        // The FAT12/16 root is a fixed run of sectors outside the clusters, so pos.cluster stays 0
        // and the walk counts sectors of the root area instead.
        it->fixedRoot = true;
    } else {
        it->pos.cluster = dirCluster == 0 ? v->rootCluster : dirCluster;
    }
}

// Gives the next raw entry, deleted and unused ones included: 1 with raw filled, 0 at the end, -1
// on an error. The step to the next cluster waits until an entry from it is wanted, so at the end
// of a chain pos.cluster is still the last cluster; FatFindFreeSlots depends on this to grow the
// directory and go on with the same iterator.
int FatDirNext(FatDirIter* it, u8* raw) {
    FatVolume* v = it->volume;
    FatDirPosition& p = it->pos;
    // The entry limit also stops a walk whose damaged cluster chain runs in a circle.
    if (p.ended || p.entries >= kFatMaxDirEntries) return 0;
    u32 sector;
    if (it->fixedRoot) {
        if (p.sectorInCluster >= v->rootDirSectors) return 0;
        sector = v->firstRootSector + p.sectorInCluster;
    } else {
        if (p.sectorInCluster >= v->sectorsPerCluster) {
            u32 next;
            if (!FatFollow(v, p.cluster, &next)) return -1;
            if (next == 0) return 0;
            p.cluster = next;
            p.sectorInCluster = 0;
        }
        // Checked here and not only after a step, so that a bad starting cluster from a directory
        // entry is caught too.
        if (!FatIsValidCluster(v, p.cluster)) {
            FatSetError(kFatErrNoSpace);
            return -1;
        }
        sector = FatClusterSector(v, p.cluster) + p.sectorInCluster;
    }
    const u8* data = FatBufferRead(v, sector);
    if (!data) return -1;
    std::memcpy(raw, data + p.index * kFatEntryBytes, kFatEntryBytes);
    it->location = FatEntryLocation{sector, p.index};
    ++p.entries;
    if (++p.index == kFatEntriesPerSector) {
        p.index = 0;
        ++p.sectorInCluster;
    }
    return 1;
}

// Gives the next live short entry together with its long name, if an intact one stands before it.
// The pieces are stored last part first: a name of 30 characters is 0x43, 0x02, 0x01 and then the
// short entry. A broken run costs only the long name; the short entry is still returned, with
// longCount and longLength 0.
int FatDirNextFound(FatDirIter* it, FatFoundEntry* found) {
    bool collecting = false;
    int expected = 0;
    u8 checksum = 0;
    found->longCount = 0;
    found->longLength = 0;
    for (;;) {
        u8 raw[kFatEntryBytes];
        int r = FatDirNext(it, raw);
        if (r <= 0) return r;
        if (raw[0] == 0x00) {
            // Kept in the position, so a search resumed from a saved position also stays at its
            // end.
            it->pos.ended = true;
            return 0;
        }
        if (raw[0] == 0xE5) {
            collecting = false;
            continue;
        }
        if (IsLongEntry(raw)) {
            int ord = raw[0] & 0x3F;
            if (raw[0] & 0x40) {
                collecting = ord >= 1 && ord <= kFatMaxLongEntries;
                if (!collecting) continue;
                expected = ord;
                checksum = raw[13];
                found->longCount = 0;
                // The last entry of the name tells its length.
                int len = ord * 13;
                for (int j = 0; j < 13; ++j) {
                    if (GetU16(raw + kLongCharOffsets[j]) == 0) {
                        // With ord 3 and the zero at j = 4 the length is 2 * 13 + 4 = 30. A name
                        // that fills its last piece has no zero and keeps ord * 13.
                        len = (ord - 1) * 13 + j;
                        break;
                    }
                }
                if (len == 0 || len > kFatMaxLongName) {
                    collecting = false;
                    continue;
                }
                found->longLength = u16(len);
            } else if (!collecting || ord < 1 || ord != expected - 1 || raw[13] != checksum) {
                // A piece out of sequence or with another checksum ends the run; collecting starts
                // again only at an entry with the 0x40 bit.
                collecting = false;
                continue;
            } else {
                expected = ord;
            }
            for (int j = 0; j < 13; ++j) {
                int at = (ord - 1) * 13 + j;
                // Positions past the length hold the terminator and padding and are not copied, so
                // longName is not zero-terminated; use longLength.
                if (at < found->longLength) found->longName[at] = GetU16(raw + kLongCharOffsets[j]);
            }
            found->longLocations[found->longCount++] = it->location;
            continue;
        }
        // The run must have come down to piece 1 and its checksum must fit this short name.
        // Otherwise the pieces are left over from another entry, for instance after software
        // without long-name support replaced the short one.
        bool complete = collecting && expected == 1 && FatShortChecksum(raw) == checksum &&
                        !(raw[11] & kFatAttrVolume);
        if (!complete) {
            found->longCount = 0;
            found->longLength = 0;
        }
        std::memcpy(found->raw, raw, kFatEntryBytes);
        found->location = it->location;
        return 1;
    }
}

// Returns 1 with found filled, 0 when there is no such name, -1 on a read error. After 0 or -1 the
// contents of found mean nothing, as it is used as scratch for each entry passed.
int FatLookup(FatVolume* v, u32 dirCluster, const char* name, size_t len, FatFoundEntry* found) {
    FatShortName conv = FatConvertName(name, len, false);
    if (conv.kind == tFatNameKind::Invalid) return 0;
    u16 wanted[kFatMaxLongName + 1];
    int wantedLen = FatUtf8ToUtf16(name, len, wanted, kFatMaxLongName);
    bool dots = conv.kind == tFatNameKind::Dot || conv.kind == tFatNameKind::DotDot;
    FatDirIter it;
    FatDirStart(v, dirCluster, &it);
    for (;;) {
        int r = FatDirNextFound(&it, found);
        if (r <= 0) return r;
        // The volume label is no file, so a file name equal to it must not match.
        if (found->raw[11] & kFatAttrVolume) continue;
        bool isDot = found->raw[0] == '.';
        if (dots != isDot) continue;
        u8 onDisk[11];
        std::memcpy(onDisk, found->raw, 11);
        // A first byte of 0xE5 would mark the entry deleted, so the disk holds 0x05 in its place;
        // it is turned back before comparing.
        if (onDisk[0] == 0x05) onDisk[0] = 0xE5;
        // A converted name that lost characters could equal the short name of an unrelated file,
        // so it does not count as a match here.
        if (conv.kind != tFatNameKind::Long && !conv.lossy && std::memcmp(onDisk, conv.name, 11) == 0)
            return 1;
        if (conv.hasBareForm && std::memcmp(onDisk, conv.bareForm, 11) == 0) return 1;
        if (wantedLen > 0 && found->longLength &&
            FatSameLongName(found->longName, found->longLength, wanted, wantedLen))
            return 1;
    }
}

// FatBufferWrite names no sector, so it has to follow its FatBufferRead with no other buffer read
// between them.
bool FatWriteEntryAt(FatVolume* v, const FatEntryLocation& at, const u8* raw) {
    u8* data = FatBufferRead(v, at.sector);
    if (!data) return false;
    std::memcpy(data + at.index * kFatEntryBytes, raw, kFatEntryBytes);
    return FatBufferWrite(v);
}

// Finds needed free entries in a row, because the long-name pieces must stand directly before
// their short entry. The row may cross sectors and clusters. On success *grownFrom is the last
// cluster before any growth, or 0 if none was added; a caller that fails later cuts the chain
// there.
bool FatFindFreeSlots(FatVolume* v, u32 dirCluster, int needed, FatEntryLocation* slots,
                      u32* grownFrom) {
    int run = 0;
    FatDirIter it;
    FatDirStart(v, dirCluster, &it);
    *grownFrom = 0;
    // A failure after growing gives the new clusters back.
    auto fail = [&](u16 error) {
        if (*grownFrom) FatCutAfter(v, *grownFrom);
        *grownFrom = 0;
        if (error) FatSetError(error);
        return false;
    };
    while (run < needed) {
        u8 raw[kFatEntryBytes];
        int r = FatDirNext(&it, raw);
        // The 0 keeps the error already reported by the failed read.
        if (r < 0) return fail(0);
        if (r == 0) {
            // The fixed root has no chain to extend, and no directory may pass the entry limit.
            if (it.fixedRoot || it.pos.entries >= kFatMaxDirEntries) return fail(kFatErrNoSpace);
            u32 last = it.pos.cluster, first;
            u32 before = last;
            if (FatAllocate(v, &last, 1, &first) != 1) return fail(kFatErrNoSpace);
            // Only the first growth is noted, so that a failure gives back all new clusters. With
            // one-sector clusters of 16 entries, a name needing 21 entries can take two.
            if (!*grownFrom) *grownFrom = before;
            if (!ZeroCluster(v, first)) return fail(kFatErrNoSpace);
            // The iterator did not move at the end of the chain, so its next call follows the new
            // link and run keeps the entries counted so far.
            continue;
        }
        if (raw[0] == 0x00 || raw[0] == 0xE5)
            slots[run++] = it.location;
        else
            run = 0;
    }
    return true;
}

// Builds an entry with a blank name, which FatCreateEntry replaces. Fields not set here, such as
// the creation time, stay zero.
void FatMakeTemplate(u8* raw, u8 attributes, u32 cluster, u32 size) {
    std::memset(raw, 0, kFatEntryBytes);
    std::memset(raw, ' ', 11);
    raw[11] = attributes;
    FatSetEntryCluster(raw, cluster);
    u16 date, time;
    FatStampNow(&date, &time);
    PutU16(raw + 22, time);
    PutU16(raw + 24, date);
    PutU32(raw + 28, size);
}

// Writes the long-name pieces and the short entry, and fills found as a lookup would. It does not
// test whether the name already exists, so the caller must have settled that before.
bool FatCreateEntry(FatVolume* v, u32 dirCluster, const char* name, size_t len, const u8* templ,
                    FatFoundEntry* found) {
    FatShortName conv = FatConvertName(name, len, true);
    if (conv.kind != tFatNameKind::Short && conv.kind != tFatNameKind::Long) {
        FatSetError(kFatErrRefused);
        return false;
    }
    u16 longName[kFatMaxLongName + 1];
    int longLen = FatUtf8ToUtf16(name, len, longName, kFatMaxLongName);
    if (longLen <= 0 || FatHasUnpairedSurrogate(longName, longLen)) {
        FatSetError(kFatErrRefused); // over 255 characters, not UTF-8, or half a pair
        return false;
    }
    u8 shortName[11];
    std::memcpy(shortName, conv.name, 11);
    int longCount = 0;
    if (conv.kind == tFatNameKind::Long) {
        if (!ChooseAlias(v, dirCluster, conv.name, shortName)) return false;
        // Rounds up to whole pieces: 13 characters need 1, 14 need 2 and 255 need 20.
        longCount = (longLen + 12) / 13;
    }
    int needed = longCount + 1;

    FatEntryLocation slots[kFatMaxLongEntries + 1];
    u32 grownFrom = 0;
    if (!FatFindFreeSlots(v, dirCluster, needed, slots, &grownFrom)) return false;

    u8 checksum = FatShortChecksum(shortName);
    bool ok = true;
    for (int i = 0; i < longCount && ok; ++i) {
        // The highest piece goes into the first slot and carries the 0x40 bit, the order
        // FatDirNextFound expects.
        int ord = longCount - i;
        u8 e[kFatEntryBytes] = {};
        e[0] = u8(ord | (i == 0 ? 0x40 : 0));
        e[11] = kFatAttrLongName;
        e[13] = checksum;
        for (int j = 0; j < 13; ++j) {
            int at = (ord - 1) * 13 + j;
            // For 30 characters, piece 3 holds characters 26 to 29, a zero at 30 and 0xFFFF for
            // the rest. When the length is a multiple of 13 there is no zero at all.
            u16 c = at < longLen ? longName[at] : at == longLen ? 0x0000 : 0xFFFF;
            PutU16(e + kLongCharOffsets[j], c);
        }
        ok = FatWriteEntryAt(v, slots[i], e);
        found->longLocations[i] = slots[i];
    }
    u8 entry[kFatEntryBytes];
    std::memcpy(entry, templ, kFatEntryBytes);
    std::memcpy(entry, shortName, 11);
    if (entry[0] == 0xE5) entry[0] = 0x05;
    ok = ok && FatWriteEntryAt(v, slots[longCount], entry);
    if (!ok) {
        // The clusters added for this entry go back, so a failed creation does not leave the
        // directory longer.
        if (grownFrom) FatCutAfter(v, grownFrom);
        FatSetError(kFatErrNoSpace);
        return false;
    }
    std::memcpy(found->raw, entry, kFatEntryBytes);
    found->location = slots[longCount];
    found->longCount = u8(longCount);
    found->longLength = conv.kind == tFatNameKind::Long ? u16(longLen) : 0;
    if (found->longLength) std::memcpy(found->longName, longName, sizeof(u16) * longLen);
    return FatFlushWindow(v);
}

// Marks the short entry first: if a later step fails, the remaining pieces stand before a deleted
// entry and FatDirNextFound drops them. The whole entry is written back from found.raw, so found
// must be up to date. The file's clusters are not freed here.
bool FatMarkDeleted(FatVolume* v, const FatFoundEntry& found) {
    u8 raw[kFatEntryBytes];
    std::memcpy(raw, found.raw, kFatEntryBytes);
    raw[0] = 0xE5;
    if (!FatWriteEntryAt(v, found.location, raw)) return false;
    for (int i = 0; i < found.longCount; ++i) {
        u8* data = FatBufferRead(v, found.longLocations[i].sector);
        if (!data) return false;
        data[found.longLocations[i].index * kFatEntryBytes] = 0xE5;
        if (!FatBufferWrite(v)) return false;
    }
    return true;
}

// Returns 1 when empty, 0 when not, -1 on a read error; a caller must not take -1 for true.
int FatDirIsEmpty(FatVolume* v, u32 dirCluster) {
    FatDirIter it;
    FatDirStart(v, dirCluster, &it);
    FatFoundEntry found;
    for (;;) {
        int r = FatDirNextFound(&it, &found);
        if (r < 0) return -1;
        if (r == 0) return 1;
        // The "." and ".." entries are part of every subdirectory and do not count as content.
        if (found.raw[0] == '.') continue;
        return 0;
    }
}
