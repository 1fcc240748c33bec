// FAT12/16/32 volume layer: mounting, directories and long names, open files, format.
//
// The layer serves the drives 0 ("A:") to kFatDriveCount - 1, one per device slot of the
// Flash package; each drive's sectors come from the block device bound to it with
// FatBindDevice, and each has its own volume, buffers, open files and current directory.
// A file handle names its drive (handle / kFatMaxOpenFiles). Every entry point takes the
// file-system lock (fat_lock.h).
// Failures are reported by the result and by one error word read with FatGetLastError.
// Paths are UTF-8 text with an optional "A:" prefix and "\" or "/" separators.
#pragma once

#include "kernel/types.h"
#include "storage/fat/fat_block_device.h"

// Error word values.
enum : u16 {
    kFatOk = 0,
    kFatErrNotFound = 2,
    kFatErrBadGeometry = 6, // format: the device is too small or too large for the format
    kFatErrBadHandle = 9,
    kFatErrRefused = 13,
    kFatErrExists = 17,
    kFatErrBadSeek = 22,
    kFatErrTooManyFiles = 24,
    kFatErrNoSpace = 28,
    kFatErrShared = 30,
    kFatErrBadDrive = 31,
    kFatErrNotFat = 301,
    kFatErrTransfer = 500,
};

// FAT types as the layer numbers them.
enum : u16 { kFatType12 = 3, kFatType16 = 4, kFatType32 = 8, kFatTypeNone = 65535 };

// Directory entry attributes.
enum : u8 {
    kFatAttrReadOnly = 0x01,
    kFatAttrHidden = 0x02,
    kFatAttrSystem = 0x04,
    kFatAttrVolume = 0x08,
    kFatAttrDirectory = 0x10,
    kFatAttrArchive = 0x20,
    kFatAttrLongName = 0x0F,
};

// FatOpen modes: the two low bits as the host file table counts them; 0x100 also
// creates a missing file in mode 2.
enum : u16 { kFatOpenRead = 0, kFatOpenWrite = 1, kFatOpenReadWrite = 2, kFatOpenCreate = 0x100 };

// Open files per drive.
inline constexpr int kFatMaxOpenFiles = 20;
inline constexpr int kFatDriveCount = 5;
inline constexpr int kFatMaxPath = 260;
// A long name is at most 255 UTF-16 characters; as UTF-8 it takes up to 3 bytes each.
inline constexpr int kFatMaxLongName = 255;
inline constexpr int kFatLongNameBytes = kFatMaxLongName * 3 + 1;

struct FatDateTime {
    u16 year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// Where a directory walk stands (kept in a find record between calls).
struct FatDirPosition {
    u32 dirCluster;      // 0 = the root directory
    u32 cluster;         // cluster being read (0 in the fixed FAT12/16 root)
    u32 sectorInCluster; // sector within the cluster, or within the fixed root
    u32 entries;         // entries passed so far (a directory holds at most 65536)
    u16 index;           // entry within the sector
    bool ended;
};

struct FatFindData {
    // 8.3 name and extension, blanks removed, zero-terminated; of a volume label, its 11
    // characters cut after the 8th with the blanks inside kept (name + ext is the label).
    char name[9];
    char ext[4];
    u8 attributes;
    u16 time;
    u16 date;
    u32 size;
    u32 firstCluster;
    char longName[kFatLongNameBytes]; // UTF-8; empty when the entry has no long name
    // Search state.
    i16 drive;
    i16 cursor;
    FatDirPosition position;
    char pattern[kFatMaxPath + 1];
};

struct FatStatus {
    u32 mode;
    u32 size;
    u32 bytesPerCluster;
    u32 blocks; // 512-byte blocks: (size + 511) / 512
    u16 date;
    u16 time;
    u32 accessStamp;
    u32 changeStamp;
    u16 drive;
    u16 reserved;
    u16 links;
    u16 drive2;
    u32 attributes;
};

// --- Drive and volume (fat_mount.cpp) ---------------------------------------------------

// Binds the device of a drive; null unbinds. The device must
// outlive the binding. Unbinding force-unmounts the drive first.
bool FatBindDevice(i16 drive, tFatBlockDevice* device);
tFatBlockDevice* FatGetDevice(i16 drive);

// Mounts the drive when needed; for FAT32 counts the free clusters. Any failure leaves 31.
bool FatMountDrive(i16 drive);
// A counted mount: a mounted drive only counts one more mount.
bool FatMount(i16 drive);
// Releases one mount (force: all of them). The last orderly release commits open files,
// the FAT and the FSInfo sector first; a forced one drops them (the card is gone).
void FatRelease(i16 drive, bool force);
// Force-unmounts the drive, dropping unwritten changes.
void FatUnmountDrive(i16 drive);
// Orderly release: commits every open file, the FAT and FSInfo, closes the files and
// unmounts.
void FatDetachDrive(i16 drive);
// Writes pending FAT changes and the FSInfo sector.
bool FatCommitDrive(i16 drive);
bool FatIsMounted(i16 drive);

u64 FatGetFreeBytes(i16 drive);
u32 FatGetBytesPerCluster(i16 drive);
// FAT type of the mounted volume (kFatType12/16/32) or kFatTypeNone.
u16 FatGetFatType(i16 drive);
i16 FatGetLastError();
bool FatSetCurrentDrive(i16 drive);
// Date and time that new and updated directory entries receive.
void FatSetDateTime(const FatDateTime& when);

// --- Directories and names (fat_ops.cpp) -------------------------------------------------

bool FatMakeDirectory(const char* path);
bool FatRemoveDirectory(const char* path);
bool FatDelete(const char* path);
bool FatRename(const char* oldPath, const char* newPath);
bool FatGetAttributes(const char* path, u16* attributes);
bool FatSetAttributes(const char* path, u8 attributes);
// The label is stored in upper case; a blank may stand inside it, not in front.
bool FatSetVolumeLabel(i16 drive, const char* label);
bool FatFindFirst(FatFindData* find, const char* pattern);
bool FatFindNext(FatFindData* find);
void FatFindClose(FatFindData* find);
bool FatSetCurrentDirectory(const char* path);
// Writes the current directory's path ("\" at the root) into out (size bytes).
bool FatGetCurrentPath(i16 drive, char* out, size_t size);
bool FatIsDirectory(const char* path);
// kind 1: is the path a directory; kind 2: is it the volume label.
bool FatQueryPath(int kind, const char* path);

// --- Open files (fat_file.cpp) -----------------------------------------------------------

// Opens a file; the handle (0..19) or -1 (error 24: too many open files, 28: card full).
i16 FatOpen(const char* path, u16 mode);
// Reads up to count bytes at the position; the count read (0 at the end) or -1.
i32 FatRead(i16 handle, void* buffer, u32 count);
// Writes count bytes at the position; count, or -1 (9 bad handle, 28 failure).
i32 FatWrite(i16 handle, const void* buffer, u32 count);
// whence 0 start, 1 current, 2 end; a target past the end lands at the end.
// The new position, or -1 with *failed = 1 (error 22).
i64 FatSeek(i16 handle, i64 offset, u32 whence, u16* failed);
i64 FatTell(i16 handle);
bool FatTruncate(i16 handle, u32 length);
bool FatCommitFile(i16 handle);
// Commits and closes; 0, or -1 for a bad handle or a failed commit.
i16 FatClose(i16 handle);
i32 FatFileStatus(i16 handle, FatStatus* status);
i32 FatStatusByName(const char* path, FatStatus* status);
// Appends up to n consecutive free clusters to the file; the count reserved, or when no
// run of n exists, the longest run found (nothing reserved).
u32 FatReserveContiguous(i16 handle, u32 clusters, u32 startHint);
// How many handles are open (tests and diagnostics).
int FatOpenFileCount();

// --- Format (fat_format.cpp) -----------------------------------------------------------

// Card format: partition table and a FAT12/16 volume from the type 3/7 geometry.
bool FatFormatDrive(i16 drive);
// Drive format: a volume from sector 0, FAT32 when large.
bool FatFormatVolume(i16 drive, u32 hiddenSectors);
