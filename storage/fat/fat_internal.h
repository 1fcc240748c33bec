// Records and helpers shared by the files of the FAT volume layer; not for callers.
//
// Everything here runs under the file-system lock.
#pragma once

#include "storage/fat/fat.h"

#include <cstring>

inline constexpr u32 kFatSectorBytes = 512;
inline constexpr u32 kFatEntryBytes = 32;
inline constexpr u32 kFatEntriesPerSector = 16;
inline constexpr u32 kFatMaxDirEntries = 65536;
inline constexpr u32 kFatEndOfChain = 0x0FFFFFFF;
inline constexpr u32 kFatBadCluster = 0x0FFFFFF7;
inline constexpr int kFatExtentCacheSize = 99;
inline constexpr int kFatCursorCount = 21;
inline constexpr int kFatEntryRecordCount = 22;
inline constexpr int kFatMaxLongEntries = 20; // 20 x 13 >= 255 characters
inline constexpr u16 kFatMounted = 0x8000;

struct FatVolume {
    u32 partitionStart;
    u32 partitionEnd; // inclusive
    u32 serial;
    u32 clusterMask;
    u32 firstRootSector;
    u32 rootCluster; // FAT32 root directory cluster
    u32 firstDataSector;
    u32 totalSectors;
    u32 hiddenSectors;
    u32 lowestCluster;
    u32 nextFreeHint;
    u32 freeCount;
    bool freeCounted;
    u32 highestCluster;
    u16 fatType;
    i16 drive;
    u32 bytesPerCluster;
    u16 rootDirSectors;
    u16 bytesPerSector;
    u16 log2SectorsPerCluster;
    u16 reservedSectors;
    u16 rootEntries;
    u32 sectorsPerFat;
    u16 sectorsPerTrack;
    u16 heads;
    u16 mountWord; // bit 15 mounted, bits 0-14 number of mounts
    bool partitioned;
    u16 partitionKind;
    // FAT window: one sector of the FAT.
    u8 window[kFatSectorBytes];
    u32 windowIndex; // FAT sector held, or 0xFFFFFFFF
    bool windowDirty;
    u16 sectorsPerCluster;
    u16 fatCount;
    u16 media;
    // FSInfo (FAT32): its sector (0 = none) and the values last written there.
    u32 fsInfoSector;
    u32 fsInfoFree;
    u32 fsInfoHint;
    u32 backupBootSector;
};

struct FatExtent {
    u32 first;
    u32 length;
    u32 follower;
};

struct FatExtentCache {
    FatExtent entries[kFatExtentCacheSize];
    u16 count;
};

// A drive's one sector buffer.
struct FatSectorBuffer {
    u8 data[kFatSectorBytes];
    u32 sector;
    const FatVolume* owner; // null: holds nothing
    u32 stamp;
    u16 useCount;
};

// A directory entry shared by everyone who has it open.
struct FatEntryRecord {
    u8 raw[kFatEntryBytes];
    u32 sector;
    u16 index;
    u16 useCount; // 0 = free record
};

struct FatDirCursor {
    bool inUse;
    FatEntryRecord* entry; // for file cursors
    u32 dirCluster;        // for directory cursors (0 = root)
};

struct FatOpenFile {
    FatDirCursor* cursor;
    u32 position;
    u32 sector;  // sector holding the position (0 = not known)
    u32 cluster; // a known cluster of the chain (0 = none known) ...
    u32 clusterIndex; // ... and its index in the chain
    u32 runCluster; // first cluster of the stretch of consecutive clusters that leads to
    u32 runIndex;   // the known one, and its index: a step back inside it needs no walk
    bool dirty;
    bool free;
    bool endOfAllocation;
    bool stamp;
    u16 mode; // 0x01 read, 0x02 write, 0x08 append
};

// Where an entry lies: sector of the volume and index 0..15 in it.
struct FatEntryLocation {
    u32 sector;
    u16 index;
};

// A directory entry found by a walk, with its long name when it had a valid one.
struct FatFoundEntry {
    u8 raw[kFatEntryBytes];
    FatEntryLocation location;
    u8 longCount;
    FatEntryLocation longLocations[kFatMaxLongEntries];
    u16 longLength;
    u16 longName[kFatMaxLongName + 1];
};

// One drive's volume with its buffers and pools.
struct FatDriveState {
    FatVolume volume;
    tFatBlockDevice* device;
    FatSectorBuffer buffer;
    FatExtentCache extents;
    FatOpenFile files[kFatMaxOpenFiles];
    FatDirCursor cursors[kFatCursorCount];
    FatEntryRecord records[kFatEntryRecordCount];
    FatDirCursor* currentDir; // null until first used: the root
};

struct FatLayerState {
    bool setUp;
    u16 lastError;
    u32 stampCounter;
    i16 currentDrive;
    FatDateTime dateTime;
    FatDriveState drives[kFatDriveCount];
    FatDriveState* active; // the drive the running entry point works on
};

extern FatLayerState gFatLayer;

// The drive the running entry point works on: the one it named last (FatSelectDrive,
// FatVolumeOf, a path's drive letter or a file handle).
inline FatDriveState& FatDrive() { return *gFatLayer.active; }
inline i16 FatActiveDrive() { return i16(gFatLayer.active - gFatLayer.drives); }
inline FatVolume* FatActiveVolume() { return &FatDrive().volume; }
// Makes a drive the one the layer works on; false (error 31) for a number outside
// 0..kFatDriveCount - 1.
bool FatSelectDrive(i16 drive);

inline u16 GetU16(const u8* p) { return u16(p[0] | (p[1] << 8)); }
inline u32 GetU32(const u8* p) { return u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24); }
inline void PutU16(u8* p, u16 v) { p[0] = u8(v); p[1] = u8(v >> 8); }
inline void PutU32(u8* p, u32 v) { p[0] = u8(v); p[1] = u8(v >> 8); p[2] = u8(v >> 16); p[3] = u8(v >> 24); }

inline void FatSetError(u16 code) { gFatLayer.lastError = code; }

// Set-up and lock for every entry point.
void FatSetUp();
class tFatEntry {
public:
    tFatEntry();
    ~tFatEntry();
    tFatEntry(const tFatEntry&) = delete;
    tFatEntry& operator=(const tFatEntry&) = delete;
};

// --- Sector path (fat_sector.cpp) ---
// Sector numbers are relative to the volume (the partition start is added).
bool FatReadSectors(i16 drive, u32 sector, void* buffer, u32 count);
bool FatWriteSectors(i16 drive, u32 sector, const void* buffer, u32 count);
// Absolute device sectors (format, partition table).
bool FatReadDeviceSectors(u32 sector, void* buffer, u32 count);
bool FatWriteDeviceSectors(u32 sector, const void* buffer, u32 count);
// The shared sector buffer: holds the sector and returns its bytes, or null.
u8* FatBufferRead(FatVolume* v, u32 sector);
// Takes the buffer for a sector that is to be overwritten whole (zero-filled, not read).
u8* FatBufferClaim(FatVolume* v, u32 sector);
// Writes the buffer back to its sector.
bool FatBufferWrite(FatVolume* v);
// Forgets buffered sectors in [first, first + count) (they were written directly).
void FatBufferInvalidate(const FatVolume* v, u32 first, u32 count);
void FatBufferDrop(const FatVolume* v);
bool FatDeviceUsable(bool forWrite);

// --- FAT entries and chains (fat_table.cpp) ---
bool FatFlushWindow(FatVolume* v);
bool FatReadEntry(FatVolume* v, u32 cluster, u32* value);
bool FatWriteEntry(FatVolume* v, u32 cluster, u32 value);
// Follows one link: *next = the successor, or 0 at the end of the chain. A link that
// is free, bad or outside 2..highest fails.
bool FatFollow(FatVolume* v, u32 cluster, u32* next);
u32 FatNextCluster(FatVolume* v, u32 cluster);
inline bool FatIsValidCluster(const FatVolume* v, u32 c) { return c >= 2 && c <= v->highestCluster; }
// Run of consecutive clusters from cluster (at most wanted); *next = the cluster after
// the run (0 at the end of the chain). 0 on a broken chain.
u32 FatRunLength(FatVolume* v, u32 cluster, u32* next, u32 wanted);
// Allocates up to wanted clusters after *last (0: a new chain); *first = the first new
// cluster, *last = the new last cluster; returns the count taken (0: no space).
u32 FatAllocate(FatVolume* v, u32* last, u32 wanted, u32* first);
u32 FatAllocateOne(FatVolume* v, u32 near);
bool FatFreeChain(FatVolume* v, u32 first);
// Ends the chain after keepLast and frees the rest.
bool FatCutAfter(FatVolume* v, u32 keepLast);
// Last cluster of a chain (bounded walk), 0 on a broken chain.
u32 FatLastCluster(FatVolume* v, u32 first);
// Cluster at index of a chain, 0 when the chain is shorter or broken.
u32 FatClusterAt(FatVolume* v, u32 first, u32 index);
bool FatCountFree(FatVolume* v);
void FatClearExtents();
inline u32 FatClusterSector(const FatVolume* v, u32 cluster) {
    return v->firstDataSector + ((cluster - 2) << v->log2SectorsPerCluster);
}
bool FatWriteFsInfo(FatVolume* v);

// --- Mount (fat_mount.cpp) ---
// Makes sure the drive is mounted (mounting it when needed).
bool FatCheckDrive(i16 drive);
FatVolume* FatVolumeOf(i16 drive);
void FatStampNow(u16* date, u16* time);

// --- Names (fat_name.cpp) ---
enum class tFatNameKind { Invalid, Dot, DotDot, Short, Long };
struct FatShortName {
    u8 name[11];
    tFatNameKind kind;
    bool lossy; // the alias lost characters (non-ASCII): always a long name
    // The bare 8.3 form of a name that is long only for + , ; = [ ] (which older writers
    // stored as they are): lookups find such entries too.
    bool hasBareForm;
    u8 bareForm[11];
};
// Converts one path component (UTF-8, len bytes) to an 8.3 name. forCreate refuses
// the characters a new entry may not hold (wildcards included).
FatShortName FatConvertName(const char* text, size_t len, bool forCreate);
u8 FatShortChecksum(const u8* name11);
// UTF-8 <-> UTF-16; return the length written or -1 when the text does not fit / is bad.
int FatUtf8ToUtf16(const char* text, size_t len, u16* out, int capacity);
int FatUtf16ToUtf8(const u16* text, int len, char* out, size_t capacity);
// Whether a UTF-16 text holds a surrogate without its partner.
bool FatHasUnpairedSurrogate(const u16* text, int len);
// Case-insensitive (a-z) comparison of two UTF-16 texts.
bool FatSameLongName(const u16* a, int alen, const u16* b, int blen);
// Wildcard match ('*', '?') of a UTF-16 name against a UTF-16 pattern, case-insensitive.
bool FatMatchPattern(const u16* pattern, int plen, const u16* name, int nlen);
// Display form of an 8.3 name: "NAME.EXT" (no dot for an empty extension).
int FatShortDisplay(const u8* name11, char* out);
bool FatValidLabelText(const char* text, u8* label11);
// Places the numeric tail "~n" in an alias (base name part of 8 bytes).
void FatApplyTail(const u8* base8, u32 n, u8* out8);

// --- Directories (fat_dir.cpp) ---
struct FatDirIter {
    FatVolume* volume;
    FatDirPosition pos;
    bool fixedRoot;
    FatEntryLocation location; // of the entry last returned
};
// Directory cluster of an entry (0 when it names the root).
u32 FatEntryCluster(const FatVolume* v, const u8* raw);
void FatSetEntryCluster(u8* raw, u32 cluster);
void FatDirStart(FatVolume* v, u32 dirCluster, FatDirIter* it);
// 1: an entry was read into raw, 0: end of the directory's sectors, -1: failure.
int FatDirNext(FatDirIter* it, u8* raw);
// Next live entry with its long name; stops at the 0x00 end mark. 1, 0 or -1.
int FatDirNextFound(FatDirIter* it, FatFoundEntry* found);
// Looks a component up in a directory. 1 found, 0 not found, -1 failure.
int FatLookup(FatVolume* v, u32 dirCluster, const char* name, size_t len, FatFoundEntry* found);
// Creates an entry named by the component; template raw gives attributes, cluster and
// size. Fills found with the new entry.
bool FatCreateEntry(FatVolume* v, u32 dirCluster, const char* name, size_t len,
                    const u8* templ, FatFoundEntry* found);
// Writes a 32-byte entry to its place.
bool FatWriteEntryAt(FatVolume* v, const FatEntryLocation& at, const u8* raw);
// Marks an entry and its long-name entries deleted.
bool FatMarkDeleted(FatVolume* v, const FatFoundEntry& found);
// Number of live entries besides "." and ".." (stops early at 1). -1 on failure.
int FatDirIsEmpty(FatVolume* v, u32 dirCluster);

// --- Records (fat_records.cpp) ---
FatEntryRecord* FatFindRecord(u32 sector, u16 index);
FatEntryRecord* FatTakeRecord(const FatFoundEntry& found);
void FatReleaseRecord(FatEntryRecord* r);
u16 FatOpenCount(const FatEntryLocation& at);
FatDirCursor* FatTakeCursor();
void FatReleaseCursor(FatDirCursor* c);
void FatResetPools();
// Writes a record back: optionally sets the archive bit and stamps the time.
bool FatUpdateEntry(FatVolume* v, FatEntryRecord* r, bool setArchive, bool stamp);

// --- Path walk (fat_path.cpp) ---
struct FatWalk {
    bool isRoot;        // the path names the root directory itself
    bool found;         // the last component exists (entry filled)
    u32 parentCluster;  // directory holding the last component (0 = root)
    const char* name;   // last component
    size_t nameLength;
    FatFoundEntry entry;
};
// Walks a path; with forCreate the last component need not exist. Fails with 31 (bad
// drive), 2 (missing component) or a transfer error.
bool FatWalkPath(const char* path, bool forCreate, FatWalk* walk);
// The drive a path names: its letter, else the current drive (-1 for no path).
i16 FatDriveOfPath(const char* path);
u32 FatCurrentDirCluster();

// --- Files (fat_file.cpp) ---
// action 1: commit each (stop at the first failure); 2: count dirty; 3: release.
int FatCloseFiles(FatVolume* v, int action);
// A record of the working drive, by its number there (0..19).
void FatReleaseFile(i16 record);
i16 FatAllocateHandle();

// Parent of a directory through its ".." entry (0 = root).
bool FatParentDirectory(FatVolume* v, u32 dir, u32* parent);
// Finds the entry of directory dir in parent: 1 found, 0 not, -1 failure.
int FatFindDirectoryEntry(FatVolume* v, u32 parent, u32 dir, FatFoundEntry* found);
// Finds needed consecutive free entries in a directory, growing it when it runs out.
bool FatFindFreeSlots(FatVolume* v, u32 dirCluster, int needed, FatEntryLocation* slots,
                      u32* grownFrom);
// Directory cluster named by a directory entry (the root as 0).
inline u32 FatDirClusterOf(const FatVolume* v, const u8* raw) {
    u32 c = FatEntryCluster(v, raw);
    return (v->fatType == kFatType32 && c == v->rootCluster) ? 0 : c;
}
// A fresh entry: attributes, cluster, size and the current stamp.
void FatMakeTemplate(u8* raw, u8 attributes, u32 cluster, u32 size);
