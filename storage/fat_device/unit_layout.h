// The unit's own card layout: the medium cut into 8192-byte units, a table of file
// records and a unit map kept twice, and each file a chain of units through the map.
//
// Table bytes (little-endian): a 36-byte header {u16 version, u16 0, u16 file count,
// 30-byte volume name}, one 44-byte record per file handle {u32 size, u16 first unit,
// u16 file type, u16 attributes, 30-byte UTF-8 name, u32 date}, one u16 map entry per
// unit (0 free, else the next unit, or the unit itself at a file's last unit) and a
// Checksum16 of everything before it. Copy c of the table lies in units c, c + 2, ...
// These functions work on bytes only; the device does the sector transfers.
#pragma once

#include "kernel/types.h"

#include <vector>

inline constexpr u32 kUnitBytes = 8192;
inline constexpr u32 kUnitHeaderBytes = 36;
inline constexpr u32 kUnitRecordBytes = 44;
inline constexpr u32 kUnitNameBytes = 30;
inline constexpr u16 kUnitLayoutVersion = 512;
inline constexpr u16 kUnitMostFiles = 999;

// Record field offsets.
enum : u32 {
    kUnitRecordSize = 0,
    kUnitRecordFirst = 4,
    kUnitRecordType = 6,
    kUnitRecordAttr = 8,
    kUnitRecordName = 10,
    kUnitRecordDate = 40,
};

// Table length in bytes and in units, and the first data unit.
u32 UnitTableBytes(u32 fileCount, u32 unitCount);
u32 UnitTableUnits(u32 fileCount, u32 unitCount);
inline u32 UnitFirstDataUnit(u32 fileCount, u32 unitCount) { return 2 * UnitTableUnits(fileCount, unitCount); }
// The largest file count whose table fits one unit (at least 1).
u16 UnitFileCountForOneUnit(u32 unitCount);

struct tUnitTables {
    u16 version = kUnitLayoutVersion;
    u16 fileCount = 0;
    u8 volumeName[kUnitNameBytes] = {};
    std::vector<u8> records; // fileCount x 44 bytes as on the medium
    std::vector<u16> map;    // one entry per unit

    u8* Record(u16 handle) { return records.data() + size_t(handle) * kUnitRecordBytes; }
    const u8* Record(u16 handle) const { return records.data() + size_t(handle) * kUnitRecordBytes; }
    u32 FirstDataUnit() const { return UnitFirstDataUnit(fileCount, u32(map.size())); }
    u32 TableUnits() const { return UnitTableUnits(fileCount, u32(map.size())); }
};

// The file count in a table's first bytes (0 when the header is refused: version high
// byte above 2, or a count outside 1..999).
u16 UnitHeaderFileCount(const u8* header, u32 bytes);
// Reads a table for a medium of unitCount units: false for a refused header, a short
// buffer or a wrong checksum.
bool ParseUnitTables(const u8* bytes, u32 length, u32 unitCount, tUnitTables* out);
// The table bytes, checksum included, padded with zeros to whole units.
std::vector<u8> SerializeUnitTables(const tUnitTables& tables);
// An empty layout: the name (at most 30 bytes), all records and map entries cleared.
tUnitTables MakeEmptyUnitTables(u32 unitCount, u16 fileCount, const u8* name, u32 nameBytes);

// Follows the map from a first unit into units, stopping at a unit that points to
// itself, a next unit outside the data units, a unit already listed or already claimed
// by an earlier file (claimed has one flag per unit and is updated), and after at most
// the number of data units.
void FollowUnitChain(const tUnitTables& tables, u16 first, std::vector<u8>& claimed,
                     std::vector<u16>* units);

u16 GetLe16(const u8* p);
u32 GetLe32(const u8* p);
void PutLe16(u8* p, u16 v);
void PutLe32(u8* p, u32 v);
// Bytes of a zero-padded name field before its first zero (at most field bytes).
u32 BoundedNameLength(const u8* field, u32 fieldBytes);
