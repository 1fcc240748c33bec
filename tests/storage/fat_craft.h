// Crafting corrupt folder trees on the mounted drive 0 through the layer's own entry
// writer: a second entry naming an existing file or folder, a volume label in any folder,
// a folder whose cluster chain loops.
#pragma once

#include "storage/fat/fat_internal.h"

#include <string>

namespace fattest {

// Directory cluster of a folder path ("A:" or "A:\" for the root, as 0).
inline bool FolderCluster(const std::string& folder, u32* cluster) {
    if (folder == "A:" || folder == "A:\\") {
        *cluster = 0;
        return true;
    }
    FatWalk w;
    if (!FatWalkPath(folder.c_str(), false, &w) || !w.found) return false;
    *cluster = w.isRoot ? 0 : FatDirClusterOf(FatVolumeOf(0), w.entry.raw);
    return true;
}

// Writes a new entry `name` in `folder` from the 32 bytes of `raw` (name replaced);
// `at` (when given) takes its place on the volume.
inline bool AddRawEntry(const std::string& folder, const std::string& name, const u8* raw,
                        FatEntryLocation* at = nullptr) {
    u32 dir;
    if (!FolderCluster(folder, &dir)) return false;
    FatFoundEntry created;
    FatVolume* v = FatVolumeOf(0);
    if (!FatCreateEntry(v, dir, name.c_str(), name.size(), raw, &created) || !FatFlushWindow(v)) return false;
    if (at) *at = created.location;
    return true;
}

// A second entry `name` in `folder` naming what `target` names (same cluster, size and
// attributes): two names for one file or folder.
inline bool AddSecondName(const std::string& folder, const std::string& name, const std::string& target,
                          FatEntryLocation* at = nullptr) {
    FatWalk w;
    if (!FatWalkPath(target.c_str(), false, &w) || !w.found) return false;
    return AddRawEntry(folder, name, w.entry.raw, at);
}

// A volume-label entry (an 8.3 name of at most 11 characters) in any folder.
inline bool AddLabelEntry(const std::string& folder, const std::string& label, FatEntryLocation* at = nullptr) {
    u8 raw[kFatEntryBytes];
    FatMakeTemplate(raw, kFatAttrVolume, 0, 0);
    return AddRawEntry(folder, label, raw, at);
}

// Links the last cluster of a folder's chain back to its first: its entries repeat
// without end (when they fill its clusters, so no end mark stops the reading).
inline bool LoopFolderChain(const std::string& folder) {
    u32 first;
    if (!FolderCluster(folder, &first) || first == 0) return false;
    FatVolume* v = FatVolumeOf(0);
    u32 last = FatLastCluster(v, first);
    return last != 0 && FatWriteEntry(v, last, first) && FatFlushWindow(v);
}

} // namespace fattest
