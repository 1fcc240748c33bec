// Host drives that stand for the unit's removable cards.
//
// A drive is a mounted folder: every mount whose block device (or the disk it is a
// partition of) is removable according to sysfs, plus the folders listed in the
// environment variable FISHFINDER_REMOVABLE (separated by ':'). Together, sorted by
// path, they are the drives 'D', 'E', ... 'Z'.
//
// A drive's identity is a fold of its mount id and device number: constant while the
// same file system stays mounted there, 0xFFFFFFFF once it is gone.
#pragma once

#include "kernel/types.h"

#include <string>
#include <vector>

inline constexpr char kFirstDriveLetter = 'D';
inline constexpr char kLastDriveLetter = 'Z';
inline constexpr u32 kNoDrive = 0xFFFFFFFF;

// Where the drive layer looks; tests point it at fixture trees.
struct tDriveSources {
    std::string mountInfo = "/proc/self/mountinfo";
    std::string sysfs = "/sys";
    std::string byLabel = "/dev/disk/by-label";
};

// Replaces the sources (null: the real system again).
void SetDriveSources(const tDriveSources* sources);

struct tMountEntry {
    u32 mountId = 0;
    u32 major = 0;
    u32 minor = 0;
    std::string mountPoint;
    std::string source;
};

// The mounts of a mountinfo text, escapes (\040 and the like) decoded.
std::vector<tMountEntry> ParseMountInfo(const std::string& text);

// The removable drives in drive-letter order.
std::vector<std::string> ListRemovableDrives();

// The folder of a drive letter; false when the letter has no drive.
bool GetDriveFolder(char letter, std::string* folder);
// True when the letter names a removable drive (what a drive-type query means here).
bool IsRemovableDriveLetter(char letter);

struct tVolumeInformation {
    std::string label;
    u32 serial = 0;
    u64 totalBytes = 0;
};

// Label: the by-label name of the mount's source, else the folder's own name.
bool GetVolumeInformation(const std::string& folder, tVolumeInformation* info);
// Bytes free to an unprivileged writer.
bool GetDiskFreeSpace(const std::string& folder, u64* freeBytes);
// The identity of the file system at a folder, or kNoDrive when it cannot be reached.
u32 GetDriveIdentity(const std::string& folder);
// The identity of a drive letter, or kNoDrive when the letter has no drive now.
u32 GetDriveLetterIdentity(char letter);

// Host error boxes do not exist here; kept so callers read like the unit's code.
inline void SetErrorMode(u32) {}
