// The path walk: drive prefix, root or current directory, ".", ".." and components.
#include "storage/fat/fat_internal.h"

namespace {

// Longest path accepted, in bytes without the terminating null: 1024 bytes pass, 1025 fail as not
// found.
constexpr size_t kMaxPathBytes = 1024;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Directory named by an entry's cluster (the root may be written as 0 or as its cluster).
u32 DirClusterOf(const FatVolume* v, const u8* raw) {
    u32 c = FatEntryCluster(v, raw);
    // On FAT32 the root is a chain with a cluster number of its own. Folding that number to 0
    // gives the root one value, which the walk tests with dir == 0.
    if (v->fatType == kFatType32 && c == v->rootCluster) return 0;
    return c;
}

// Parent of a directory through its ".." entry (0 = root).
bool ParentOf(FatVolume* v, u32 dir, u32* parent) {
    // The root has no ".." entry to look up, so it counts as its own parent and "\.." stays at the
    // root.
    if (dir == 0) {
        *parent = 0;
        return true;
    }
    FatFoundEntry dots;
    int r = FatLookup(v, dir, "..", 2, &dots);
    if (r < 0) return false;
    if (r == 0) {
        FatSetError(kFatErrNotFound);
        return false;
    }
    *parent = DirClusterOf(v, dots.raw);
    return true;
}

// Finds the entry of directory dir in parent. 1 found, 0 not, -1 failure.
int FindChildEntry(FatVolume* v, u32 parent, u32 dir, FatFoundEntry* found) {
    FatDirIter it;
    FatDirStart(v, parent, &it);
    for (;;) {
        int r = FatDirNextFound(&it, found);
        if (r <= 0) return r;
        // "." and ".." hold the clusters of the parent itself and of its own parent, so they could
        // match dir without being its entry. Byte 11 holds the attributes.
        if (found->raw[0] == '.' || !(found->raw[11] & kFatAttrDirectory) ||
            (found->raw[11] & kFatAttrVolume))
            continue;
        if (FatEntryCluster(v, found->raw) == dir) return 1;
    }
}

} // namespace

// Without a current-directory cursor the working directory is the root; FatResetPools leaves a
// drive in that state.
u32 FatCurrentDirCluster() { return FatDrive().currentDir ? FatDrive().currentDir->dirCluster : 0; }

bool FatParentDirectory(FatVolume* v, u32 dir, u32* parent) { return ParentOf(v, dir, parent); }

int FatFindDirectoryEntry(FatVolume* v, u32 parent, u32 dir, FatFoundEntry* found) {
    return FindChildEntry(v, parent, dir, found);
}

// Gives 0 for "a:" or "A:" and 2 for "c:", the current drive when there is no prefix, and -1 for
// null or a non-letter before the colon. The number is not compared with the drive count here:
// "z:" gives 25.
i16 FatDriveOfPath(const char* path) {
    if (!path) return -1;
    if (!path[0] || path[1] != ':') return gFatLayer.currentDrive;
    char letter = path[0];
    if (letter >= 'a' && letter <= 'z') letter = char(letter - 'a' + 'A');
    return letter >= 'A' && letter <= 'Z' ? i16(letter - 'A') : i16(-1);
}

// True has three forms: the root (isRoot and found), an existing entry (found), or, with
// forCreate, a missing last component (found stays false, parentCluster and name say where to
// create it). name points into path, so path must outlive its use; it stays empty when the path
// ends in "." or "..".
bool FatWalkPath(const char* path, bool forCreate, FatWalk* w) {
    w->isRoot = false;
    w->found = false;
    w->parentCluster = 0;
    w->name = "";
    w->nameLength = 0;
    if (!path) {
        FatSetError(kFatErrNotFound);
        return false;
    }
    size_t total = std::strlen(path);
    if (total > kMaxPathBytes) {
        FatSetError(kFatErrNotFound);
        return false;
    }
    const char* p = path;
    const i16 drive = FatDriveOfPath(path);
    if (p[0] && p[1] == ':') p += 2;
    if (!FatCheckDrive(drive)) return false;
    FatVolume* v = FatVolumeOf(drive);

    u32 dir = FatCurrentDirCluster();
    // The prefix is already skipped, so "c:\x" starts at the root and "c:x" at the current
    // directory.
    if (IsSeparator(*p)) dir = 0;
    const char* end = path + total;
    bool lastWasDots = true; // the walk ends on a directory rather than an entry
    while (p < end) {
        while (p < end && IsSeparator(*p)) ++p;
        if (p >= end) break;
        const char* s = p;
        while (p < end && !IsSeparator(*p)) ++p;
        size_t len = size_t(p - s);
        // Trailing separators are skipped before deciding, so in "a\b\" the component b is still
        // the last one.
        const char* rest = p;
        while (rest < end && IsSeparator(*rest)) ++rest;
        bool isLast = rest >= end;

        // Only the kind of the converted name is used; the lookup gets the original text.
        FatShortName conv = FatConvertName(s, len, false);
        if (conv.kind == tFatNameKind::Dot) {
            lastWasDots = true;
            continue;
        }
        if (conv.kind == tFatNameKind::DotDot) {
            // dir is input and output at once; this works because ParentOf writes the result after
            // its last use of the input.
            if (!ParentOf(v, dir, &dir)) return false;
            lastWasDots = true;
            continue;
        }
        lastWasDots = false;
        int r = FatLookup(v, dir, s, len, &w->entry);
        if (r < 0) return false;
        if (r == 0) {
            if (isLast && forCreate) {
                w->parentCluster = dir;
                w->name = s;
                w->nameLength = len;
                return true;
            }
            FatSetError(kFatErrNotFound);
            return false;
        }
        // The last entry may be a file or a directory; the directory test below concerns
        // components the walk must pass through.
        if (isLast) {
            w->parentCluster = dir;
            w->found = true;
            w->name = s;
            w->nameLength = len;
            return true;
        }
        if (!(w->entry.raw[11] & kFatAttrDirectory)) {
            FatSetError(kFatErrNotFound);
            return false;
        }
        dir = DirClusterOf(v, w->entry.raw);
        // 0 is accepted because it stands for the root; another number must be valid before it is
        // used as the start of a directory chain.
        if (dir != 0 && !FatIsValidCluster(v, dir)) {
            FatSetError(kFatErrNotFound);
            return false;
        }
    }
    (void)lastWasDots;
    // The path names a directory reached through "." or ".." (or the root).
    if (dir == 0) {
        // The root has no entry in a parent directory, so w->entry is not filled in for it.
        w->isRoot = true;
        w->found = true;
        return true;
    }
    u32 parent;
    // Only a cluster number is known here, so the entry is recovered from above. For "\a\b\.." dir
    // is the cluster of a, its parent is 0, and the search of the root finds the entry of a.
    if (!ParentOf(v, dir, &parent)) return false;
    int r = FindChildEntry(v, parent, dir, &w->entry);
    if (r <= 0) {
        if (r == 0) FatSetError(kFatErrNotFound);
        return false;
    }
    w->parentCluster = parent;
    w->found = true;
    return true;
}
