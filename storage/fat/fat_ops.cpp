// Operations on directory entries by path: folders, delete, rename, attributes, label,
// find, current directory.
#include "storage/fat/fat_internal.h"

namespace {

// Carries out path operations on directory entries: making, removing, renaming, searching and
// labelling. Most operations walk the path into a FatWalk, check what was found, change entries
// through the volume's sector buffer and then flush. Fail records the error and returns false,
// while a plain return of false leaves the recorded error as it stands. Searches and the current
// directory draw on one shared set of cursors per drive, so each search that succeeds must be
// closed with FatFindClose. Cluster 0 stands for the root directory throughout.
bool Fail(u16 error) {
    FatSetError(error);
    return false;
}

bool IsDirectoryEntry(const u8* raw) {
    return (raw[11] & kFatAttrDirectory) && !(raw[11] & kFatAttrVolume) &&
           (raw[11] & 0x3F) != kFatAttrLongName;
}

// Deletes a found entry: marks it and its long name deleted and frees its clusters.
bool DeleteFound(FatVolume* v, const FatFoundEntry& found) {
    // The entry goes before its clusters: if marking fails, the file is still whole, and no live
    // entry is left pointing at a freed chain.
    if (!FatMarkDeleted(v, found)) return Fail(kFatErrNoSpace);
    u32 first = FatEntryCluster(v, found.raw);
    // An entry whose cluster lies outside the volume owns nothing we may free.
    if (FatIsValidCluster(v, first)) FatFreeChain(v, first);
    if (!FatFlushWindow(v)) return Fail(kFatErrNoSpace);
    FatBufferDrop(v);
    return true;
}

// Writes the label into the boot sector (and its FAT32 backup) when it has a label field.
bool WriteBootLabel(FatVolume* v, const u8* label11) {
    u32 signatureAt = v->fatType == kFatType32 ? 66 : 38;
    u32 labelAt = v->fatType == kFatType32 ? 71 : 43;
    // FAT12 and FAT16 volumes have 0 in the second place, which ends the loop after the main boot
    // sector.
    u32 sectors[2] = {0, v->fatType == kFatType32 ? v->backupBootSector : 0};
    for (int i = 0; i < 2; ++i) {
        if (i == 1 && sectors[i] == 0) break;
        u8* b = FatBufferRead(v, sectors[i]);
        if (!b) return false;
        // A boot sector without the label field is no error: there is nothing to write, and the
        // label entry in the root directory stands alone.
        if (b[signatureAt] != 0x29 || GetU16(b + 510) != 0xAA55) return true;
        std::memcpy(b + labelAt, label11, 11);
        if (!FatBufferWrite(v)) return false;
    }
    return true;
}

// Whether directory ancestor is dir itself or one of its parents.
bool IsSelfOrAncestor(FatVolume* v, u32 ancestor, u32 dir, bool* result) {
    *result = false;
    // Climbs from dir towards the root. Moving \A into \A\B starts at B, reaches A on the next
    // step and reports true. The step limit keeps a damaged ".." chain that runs in a circle from
    // hanging the loop.
    for (u32 steps = 0; steps < 4096; ++steps) {
        if (dir == ancestor) {
            *result = true;
            return true;
        }
        if (dir == 0) return true;
        if (!FatParentDirectory(v, dir, &dir)) return false;
    }
    return Fail(kFatErrRefused); // deeper than any path can be: a loop
}

// Splits after the last separator, which stays with the folder: "A:\DOCS\*.TXT" gives "A:\DOCS\"
// and "*.TXT". A colon counts only as the second character. An empty dir tells FatFindFirst to use
// the current directory.
void SplitPattern(const char* pattern, char* dir, size_t dirSize, const char** name) {
    const char* last = nullptr;
    for (const char* p = pattern; *p; ++p)
        if (*p == '\\' || *p == '/' || (p == pattern + 1 && *p == ':')) last = p;
    if (!last) {
        dir[0] = 0;
        *name = pattern;
        return;
    }
    size_t n = size_t(last - pattern) + 1;
    if (n >= dirSize) n = dirSize - 1;
    std::memcpy(dir, pattern, n);
    dir[n] = 0;
    *name = last + 1;
}

bool MatchFound(const FatFindData* find, const FatFoundEntry& found) {
    const char* pattern = find->pattern;
    // Taken literally, "*.*" would need a dot in the name and miss files without an extension.
    if (std::strcmp(pattern, "*.*") == 0 || pattern[0] == 0) pattern = "*";
    u16 wanted[kFatMaxPath + 1];
    int wlen = FatUtf8ToUtf16(pattern, std::strlen(pattern), wanted, kFatMaxPath);
    if (wlen < 0) return false;
    // The long name is tried first and the short one after it, so a file is found by either.
    if (found.longLength && FatMatchPattern(wanted, wlen, found.longName, found.longLength))
        return true;
    char shortText[13];
    int slen = FatShortDisplay(found.raw, shortText);
    // The text from FatShortDisplay is replaced here, since it stops at the first blank and puts
    // in a dot, and a label may hold blanks of its own.
    if (found.raw[11] & kFatAttrVolume) {
        // A label reads as its 11 characters without the dot.
        slen = 11;
        std::memcpy(shortText, found.raw, 11);
        while (slen > 0 && shortText[slen - 1] == ' ') --slen;
        shortText[slen] = 0;
    }
    u16 name[13];
    // The cast to u8 keeps a byte such as 0xE5 from being sign-extended to 0xFFE5 where char is
    // signed.
    for (int i = 0; i < slen; ++i) name[i] = u8(shortText[i]);
    return FatMatchPattern(wanted, wlen, name, slen);
}

void FillFind(FatFindData* find, const FatVolume* v, const FatFoundEntry& found) {
    int n = 0;
    // A first byte of 0x05 stands for 0xE5, which in that place would mark a deleted entry. Unlike
    // FatShortDisplay, this hands out bytes from 0x80 up unchanged.
    for (int i = 0; i < 8 && found.raw[i] != ' '; ++i)
        find->name[n++] = char(i == 0 && found.raw[0] == 0x05 ? 0xE5 : found.raw[i]);
    find->name[n] = 0;
    n = 0;
    for (int i = 8; i < 11 && found.raw[i] != ' '; ++i) find->ext[n++] = char(found.raw[i]);
    find->ext[n] = 0;
    if ((found.raw[11] & kFatAttrVolume) && (found.raw[11] & 0x3F) != kFatAttrLongName) {
        // A label is one text of 11 characters whose blanks inside are its own: the name
        // holds its first 8 as they stand and the extension the rest, so that the two
        // joined give the label (trailing blanks dropped).
        int length = 11;
        while (length > 0 && found.raw[length - 1] == ' ') --length;
        // Starts again over the text filled above. "MY CARD 01" gives the name "MY CARD ", with
        // its last blank kept, and the extension "01".
        n = 0;
        for (int i = 0; i < length && i < 8; ++i) find->name[n++] = char(found.raw[i]);
        find->name[n] = 0;
        n = 0;
        for (int i = 8; i < length; ++i) find->ext[n++] = char(found.raw[i]);
        find->ext[n] = 0;
    }
    find->attributes = found.raw[11];
    find->time = GetU16(found.raw + 22);
    find->date = GetU16(found.raw + 24);
    find->size = GetU32(found.raw + 28);
    find->firstCluster = FatEntryCluster(v, found.raw);
    find->longName[0] = 0;
    if (found.longLength)
        FatUtf16ToUtf8(found.longName, found.longLength, find->longName, sizeof find->longName);
}

// Continues from the position in the caller's find data and stores the place after each hit, so
// the next call goes on behind it. Nothing is filtered by attribute here; a caller that wants
// files alone must look at find->attributes.
bool FindFrom(FatFindData* find) {
    FatVolume* v = FatVolumeOf(find->drive);
    FatDirIter it;
    FatDirStart(v, find->position.dirCluster, &it);
    // FatDirStart sets up the iterator for the folder; the saved position must be put in
    // afterwards or each call would begin at the first entry again.
    it.pos = find->position;
    FatFoundEntry found;
    for (;;) {
        int r = FatDirNextFound(&it, &found);
        if (r < 0) return false;
        if (r == 0) {
            find->position = it.pos;
            return Fail(kFatErrNotFound);
        }
        if (!MatchFound(find, found)) continue;
        find->position = it.pos;
        FillFind(find, v, found);
        return true;
    }
}

} // namespace

bool FatMakeDirectory(const char* path) {
    tFatEntry entry;
    FatWalk w;
    if (!FatWalkPath(path, true, &w)) return false;
    if (w.found || w.isRoot) return Fail(kFatErrExists);
    FatVolume* v = FatActiveVolume();
    // A parent of 0 is the root, which has a real cluster just on FAT32; on other volumes the
    // allocation gets 0 as its starting hint.
    u32 near = w.parentCluster ? w.parentCluster : (v->fatType == kFatType32 ? v->rootCluster : 0);
    u32 cluster = FatAllocateOne(v, near);
    if (!cluster) return Fail(kFatErrNoSpace);
    // The new folder's cluster: zeroed, "." and ".." first.
    bool ok = true;
    u32 first = FatClusterSector(v, cluster);
    // Runs from the last sector down to sector 0, so the one with "." and ".." is written last.
    // The entry in the parent is created only after the whole cluster is written, so it cannot
    // name a folder full of old data.
    for (u32 s = v->sectorsPerCluster; ok && s-- > 0;) {
        u8* data = FatBufferClaim(v, first + s);
        if (s == 0) {
            FatMakeTemplate(data, kFatAttrDirectory, cluster, 0);
            data[0] = '.';
            // For a folder in the root this stores 0, the value by which the root is known here.
            FatMakeTemplate(data + 32, kFatAttrDirectory, w.parentCluster, 0);
            data[32] = '.';
            data[33] = '.';
        }
        ok = FatBufferWrite(v);
    }
    u8 templ[kFatEntryBytes];
    FatMakeTemplate(templ, kFatAttrDirectory, cluster, 0);
    FatFoundEntry created;
    if (ok) ok = FatCreateEntry(v, w.parentCluster, w.name, w.nameLength, templ, &created);
    if (!ok) {
        // The error is read before the clean-up, because the calls below may record another one.
        u16 error = FatGetLastError() == kFatErrRefused ? kFatErrRefused : kFatErrNoSpace;
        FatFreeChain(v, cluster);
        FatFlushWindow(v);
        return Fail(error);
    }
    return FatFlushWindow(v) || Fail(kFatErrNoSpace);
}

bool FatRemoveDirectory(const char* path) {
    tFatEntry entry;
    FatWalk w;
    if (!FatWalkPath(path, false, &w)) return false;
    if (w.isRoot || !IsDirectoryEntry(w.entry.raw)) return Fail(kFatErrRefused);
    FatVolume* v = FatActiveVolume();
    u32 dir = FatDirClusterOf(v, w.entry.raw);
    // A folder that is open or is the current directory must stay, as its cluster is still
    // referred to.
    if (FatOpenCount(w.entry.location) > 0 || dir == FatCurrentDirCluster())
        return Fail(kFatErrRefused);
    if (dir != 0) {
        int empty = FatDirIsEmpty(v, dir);
        // Below zero means the check itself failed, and its error is passed on; zero means the
        // folder still holds entries.
        if (empty < 0) return false;
        if (!empty) return Fail(kFatErrRefused);
    }
    return DeleteFound(v, w.entry);
}

bool FatDelete(const char* path) {
    tFatEntry entry;
    FatWalk w;
    if (!FatWalkPath(path, false, &w)) return false;
    if (w.isRoot) return Fail(kFatErrRefused);
    if (w.entry.raw[11] & (kFatAttrReadOnly | kFatAttrVolume | kFatAttrDirectory))
        return Fail(kFatErrRefused);
    // Deleting frees the clusters at once, so a file that is still open must be refused first.
    if (FatOpenCount(w.entry.location) > 0) return Fail(kFatErrRefused);
    return DeleteFound(FatActiveVolume(), w.entry);
}

// Works by creating a new entry with the old one's contents and then deleting the old entry; the
// clusters stay where they are. This makes a move between folders the same operation as a change
// of name.
bool FatRename(const char* oldPath, const char* newPath) {
    tFatEntry entry;
    // A file stays on its drive.
    if (oldPath && newPath && FatDriveOfPath(oldPath) != FatDriveOfPath(newPath)) return Fail(kFatErrRefused);
    FatWalk from;
    if (!FatWalkPath(oldPath, false, &from)) return false;
    if (from.isRoot) return Fail(kFatErrRefused);
    FatWalk to;
    if (!FatWalkPath(newPath, true, &to)) return false;
    if (to.isRoot) return Fail(kFatErrExists);
    // Finding the very same entry under the new name is allowed, which lets a rename change just
    // the case, such as "readme.txt" to "Readme.txt".
    if (to.found && (to.entry.location.sector != from.entry.location.sector ||
                     to.entry.location.index != from.entry.location.index))
        return Fail(kFatErrExists);
    FatVolume* v = FatActiveVolume();
    bool isDir = IsDirectoryEntry(from.entry.raw);
    u32 dir = isDir ? FatDirClusterOf(v, from.entry.raw) : 0;
    if (isDir && dir != 0) {
        bool inside;
        // A folder moved into itself or below itself would be cut off from the root, with its
        // parents forming a loop.
        if (!IsSelfOrAncestor(v, dir, to.parentCluster, &inside)) return false;
        if (inside) return Fail(kFatErrRefused);
    }
    // The entry as it stands, with the newest size of an open file.
    u8 templ[kFatEntryBytes];
    FatEntryRecord* record = FatFindRecord(from.entry.location.sector, from.entry.location.index);
    std::memcpy(templ, record ? record->raw : from.entry.raw, kFatEntryBytes);

    FatFoundEntry created;
    if (!FatCreateEntry(v, to.parentCluster, to.name, to.nameLength, templ, &created)) {
        return Fail(FatGetLastError() == kFatErrRefused ? kFatErrRefused : kFatErrNoSpace);
    }
    // A folder that moved points its ".." at the new parent.
    if (isDir && dir != 0 && to.parentCluster != from.parentCluster) {
        u8* data = FatBufferRead(v, FatClusterSector(v, dir));
        if (!data) return Fail(kFatErrNoSpace);
        for (int i = 0; i < 2; ++i) {
            u8* e = data + i * kFatEntryBytes;
            if (e[0] == '.' && e[1] == '.') FatSetEntryCluster(e, to.parentCluster);
        }
        if (!FatBufferWrite(v)) return Fail(kFatErrNoSpace);
    }
    // The old name goes last: a failure up to here keeps it.
    if (!FatMarkDeleted(v, from.entry)) return Fail(kFatErrNoSpace);
    // The record of an open file is found by sector and index, so it must follow the entry to its
    // new place. Just the 11 name bytes are copied, which leaves the rest of the record as it is.
    if (record) {
        record->sector = created.location.sector;
        record->index = created.location.index;
        std::memcpy(record->raw, created.raw, 11);
    }
    return FatFlushWindow(v) || Fail(kFatErrNoSpace);
}

// The root has no entry of its own and is reported as a plain directory. On failure *attributes is
// 0.
bool FatGetAttributes(const char* path, u16* attributes) {
    tFatEntry entry;
    *attributes = 0;
    FatWalk w;
    if (!FatWalkPath(path, false, &w)) return false;
    *attributes = w.isRoot ? u16(kFatAttrDirectory) : u16(w.entry.raw[11]);
    return true;
}

bool FatSetAttributes(const char* path, u8 attributes) {
    tFatEntry entry;
    FatWalk w;
    if (!FatWalkPath(path, false, &w)) return false;
    if (w.isRoot) return Fail(kFatErrNoSpace);
    // 0x18 covers the volume and directory bits, which must match the entry. For a folder with
    // 0x10, a value of 0x11 is accepted and 0x01 refused, since that would turn the folder into a
    // file.
    if ((attributes & 0x18) != (w.entry.raw[11] & 0x18)) return Fail(kFatErrNoSpace);
    FatVolume* v = FatActiveVolume();
    FatEntryRecord* record = FatFindRecord(w.entry.location.sector, w.entry.location.index);
    // With the file open, the change is made in its record, so the entry written below has the
    // record's current size and the record keeps the new attributes.
    u8* raw = record ? record->raw : w.entry.raw;
    raw[11] = attributes;
    if (!FatWriteEntryAt(v, w.entry.location, raw)) return Fail(kFatErrNoSpace);
    return true;
}

bool FatSetVolumeLabel(i16 drive, const char* text) {
    tFatEntry entry;
    if (!FatSelectDrive(drive)) return false;
    u8 label[11];
    if (!text || !FatValidLabelText(text, label)) return Fail(kFatErrNotFound);
    if (!FatCheckDrive(drive)) return false;
    FatVolume* v = FatVolumeOf(drive);
    bool clear = text[0] == 0;

    FatDirIter it;
    FatDirStart(v, 0, &it);
    u8 raw[kFatEntryBytes];
    bool found = false;
    for (;;) {
        int r = FatDirNext(&it, raw);
        if (r < 0) return Fail(kFatErrNoSpace);
        // A first byte of 0 marks the end of the used entries, so nothing after it needs reading.
        if (r == 0 || raw[0] == 0x00) break;
        if (raw[0] == 0xE5 || (raw[11] & 0x3F) == kFatAttrLongName || !(raw[11] & kFatAttrVolume))
            continue;
        found = true;
        break;
    }
    // With a label found, this is its own slot and gets overwritten; otherwise FatFindFreeSlots
    // replaces it below.
    FatEntryLocation at = it.location;
    if (clear) {
        if (found) {
            raw[0] = 0xE5;
            if (!FatWriteEntryAt(v, at, raw)) return Fail(kFatErrNoSpace);
        }
        // Clearing removes the root entry but writes this text to the boot sector, whose field is
        // not left blank.
        static const u8 kNoName[11] = {'N', 'O', ' ', 'N', 'A', 'M', 'E', ' ', ' ', ' ', ' '};
        return WriteBootLabel(v, kNoName) || Fail(kFatErrNoSpace);
    }
    if (!found) {
        u32 grownFrom;
        if (!FatFindFreeSlots(v, 0, 1, &at, &grownFrom)) return Fail(kFatErrNoSpace);
        FatMakeTemplate(raw, kFatAttrVolume, 0, 0);
    }
    // On an existing label just the name bytes change; its other fields are written back as they
    // were read.
    std::memcpy(raw, label, 11);
    if (!FatWriteEntryAt(v, at, raw)) return Fail(kFatErrNoSpace);
    if (!WriteBootLabel(v, label)) return Fail(kFatErrNoSpace);
    return FatFlushWindow(v) || Fail(kFatErrNoSpace);
}

bool FatFindFirst(FatFindData* find, const char* pattern) {
    tFatEntry entry;
    std::memset(find, 0, sizeof *find);
    // The memset leaves 0, which is a valid cursor index. Without -1 here, FatFindClose after an
    // early failure would release a cursor that belongs to someone else.
    find->cursor = -1;
    if (!pattern) return Fail(kFatErrNotFound);
    char dirPath[kFatMaxPath * 3 + 1];
    const char* name;
    SplitPattern(pattern, dirPath, sizeof dirPath, &name);
    // This bounds the strcpy below and must stay ahead of it.
    if (std::strlen(name) > kFatMaxPath) return Fail(kFatErrNotFound);
    std::strcpy(find->pattern, name);
    u32 dir;
    if (dirPath[0] == 0) {
        if (!FatCheckDrive(gFatLayer.currentDrive)) return false;
        dir = FatCurrentDirCluster();
    } else {
        FatWalk w;
        if (!FatWalkPath(dirPath, false, &w)) return false;
        if (!w.isRoot && !IsDirectoryEntry(w.entry.raw)) return Fail(kFatErrNotFound);
        dir = w.isRoot ? 0 : FatDirClusterOf(FatActiveVolume(), w.entry.raw);
    }
    // Taken after the path is resolved, so the failures above have no cursor to give back.
    FatDirCursor* cursor = FatTakeCursor();
    if (!cursor) return Fail(kFatErrTooManyFiles);
    cursor->dirCluster = dir;
    find->cursor = i16(cursor - FatDrive().cursors);
    find->drive = FatActiveDrive();
    FatDirIter it;
    FatDirStart(FatActiveVolume(), dir, &it);
    find->position = it.pos;
    if (FindFrom(find)) return true;
    // With no match the cursor is returned at once, and the caller has nothing to close.
    FatReleaseCursor(cursor);
    find->cursor = -1;
    return false;
}

bool FatFindNext(FatFindData* find) {
    tFatEntry entry;
    // The drive must be selected first, because FatDrive().cursors below belongs to the selected
    // drive.
    if (!FatSelectDrive(find->drive)) return false;
    if (find->cursor < 0 || find->cursor >= kFatCursorCount ||
        !FatDrive().cursors[find->cursor].inUse)
        return Fail(kFatErrNotFound);
    if (!FatCheckDrive(find->drive)) return false;
    // When no more entries match, the cursor stays taken; the caller still has to call
    // FatFindClose.
    return FindFrom(find);
}

void FatFindClose(FatFindData* find) {
    tFatEntry entry;
    if (find->cursor >= 0 && find->cursor < kFatCursorCount && FatSelectDrive(find->drive))
        FatReleaseCursor(&FatDrive().cursors[find->cursor]);
    // Marks the search as closed, so a second close does nothing.
    find->cursor = -1;
}

bool FatSetCurrentDirectory(const char* path) {
    tFatEntry entry;
    FatWalk w;
    if (!FatWalkPath(path, false, &w)) return false;
    if (!w.isRoot && !IsDirectoryEntry(w.entry.raw)) return Fail(kFatErrNotFound);
    // The first change of directory takes a cursor and keeps it; later changes reuse it. It comes
    // from the same set that searches use.
    if (!FatDrive().currentDir) {
        FatDrive().currentDir = FatTakeCursor();
        if (!FatDrive().currentDir) return Fail(kFatErrTooManyFiles);
    }
    FatDrive().currentDir->dirCluster = w.isRoot ? 0 : FatDirClusterOf(FatActiveVolume(), w.entry.raw);
    return true;
}

// Climbs from the current directory to the root, looking up each folder's short name in its parent
// and putting it in front. For \DOCS\OLD the buffer holds "\OLD" first and then "\DOCS\OLD". The
// result has no drive letter.
bool FatGetCurrentPath(i16 drive, char* out, size_t size) {
    tFatEntry entry;
    if (!out || size < 2) return Fail(kFatErrNotFound);
    out[0] = 0;
    if (!FatSelectDrive(drive)) return false;
    if (!FatCheckDrive(drive)) return false;
    FatVolume* v = FatVolumeOf(drive);
    char path[kFatMaxPath + 1];
    size_t len = 0; // built from the end of path backwards
    path[kFatMaxPath] = 0;
    u32 dir = FatCurrentDirCluster();
    for (u32 depth = 0; dir != 0; ++depth) {
        u32 parent;
        FatFoundEntry found;
        // Each level adds at least two characters, a backslash and one of the name, so a deeper
        // chain could not fit in the path and may be a loop.
        if (depth > kFatMaxPath / 2 || !FatParentDirectory(v, dir, &parent)) return false;
        int r = FatFindDirectoryEntry(v, parent, dir, &found);
        if (r <= 0) return r == 0 ? Fail(kFatErrNotFound) : false;
        char name[13];
        int n = FatShortDisplay(found.raw, name);
        if (len + size_t(n) + 1 > kFatMaxPath) return Fail(kFatErrNotFound);
        len += size_t(n);
        std::memcpy(path + kFatMaxPath - len, name, size_t(n));
        path[kFatMaxPath - ++len] = '\\';
        dir = parent;
    }
    if (len == 0) path[kFatMaxPath - ++len] = '\\';
    if (len + 1 > size) return Fail(kFatErrNotFound);
    // The extra byte is the terminator set at the end of path before the climb.
    std::memcpy(out, path + kFatMaxPath - len, len + 1);
    return true;
}

bool FatIsDirectory(const char* path) {
    tFatEntry entry;
    FatWalk w;
    if (!FatWalkPath(path, false, &w)) return false;
    return w.isRoot || IsDirectoryEntry(w.entry.raw);
}

// Kind 1 asks whether the path is a directory, kind 2 whether its last component is the volume
// label; other kinds give false. For kind 2 the folders in front are not looked up, because the
// label is searched for in the root.
bool FatQueryPath(int kind, const char* path) {
    tFatEntry entry;
    if (kind == 1) return FatIsDirectory(path);
    if (kind != 2 || !path) return false;
    // Is the last component the volume label?
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
    u8 label[11];
    if (!FatValidLabelText(name, label) || !FatCheckDrive(FatDriveOfPath(path))) return false;
    FatDirIter it;
    FatDirStart(FatActiveVolume(), 0, &it);
    u8 raw[kFatEntryBytes];
    for (;;) {
        if (FatDirNext(&it, raw) <= 0 || raw[0] == 0x00) return false;
        // The first label entry decides. FatValidLabelText has already folded the name to upper
        // case and padded it with blanks, so all 11 bytes can be compared directly.
        if (raw[0] != 0xE5 && (raw[11] & 0x3F) != kFatAttrLongName && (raw[11] & kFatAttrVolume))
            return std::memcmp(raw, label, 11) == 0;
    }
}
