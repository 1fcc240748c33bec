/*
 * Converts a unit-layout card table between its bytes and a tUnitTables. Parsing and serializing
 * both take their offsets from UnitTableBytes, so the map and checksum land in the same place
 * either way. FollowUnitChain then walks the map of a parsed or newly made table. No state is kept
 * between calls.
 */
#include "storage/fat_device/unit_layout.h"

#include "lib/serialize/checksum.h"

#include <cstring>

u16 GetLe16(const u8* p) { return u16(p[0] | (p[1] << 8)); }
u32 GetLe32(const u8* p) { return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24; }
void PutLe16(u8* p, u16 v) {
    p[0] = u8(v);
    p[1] = u8(v >> 8);
}
void PutLe32(u8* p, u32 v) {
    for (int i = 0; i < 4; ++i) p[i] = u8(v >> (8 * i));
}

u32 BoundedNameLength(const u8* field, u32 fieldBytes) {
    u32 n = 0;
    while (n < fieldBytes && field[n] != 0) ++n;
    return n;
}

// The 38 is the 36-byte header plus the 2-byte checksum at the end.
u32 UnitTableBytes(u32 fileCount, u32 unitCount) { return 38 + kUnitRecordBytes * fileCount + 2 * unitCount; }

u32 UnitTableUnits(u32 fileCount, u32 unitCount) {
    return (UnitTableBytes(fileCount, unitCount) + kUnitBytes - 1) / kUnitBytes;
}

u16 UnitFileCountForOneUnit(u32 unitCount) {
    // Without this return the unsigned subtraction below would wrap for a very large map. With
    // 1000 units it gives (8192 - 38 - 2000) / 44 = 139 files.
    if (UnitTableBytes(1, unitCount) > kUnitBytes) return 1;
    u32 count = (kUnitBytes - 38 - 2 * unitCount) / kUnitRecordBytes;
    return u16(count > kUnitMostFiles ? kUnitMostFiles : count);
}

u16 UnitHeaderFileCount(const u8* header, u32 bytes) {
    if (bytes < kUnitHeaderBytes) return 0;
    // Just the high byte decides: 0x02FF passes, 0x0300 is refused.
    if ((GetLe16(header) & 0xFF00) > kUnitLayoutVersion) return 0;
    u16 count = GetLe16(header + 4);
    return count >= 1 && count <= kUnitMostFiles ? count : 0;
}

bool ParseUnitTables(const u8* bytes, u32 length, u32 unitCount, tUnitTables* out) {
    u16 count = UnitHeaderFileCount(bytes, length);
    if (count == 0 || unitCount == 0 || unitCount > 0xFFFF) return false;
    u32 tableBytes = UnitTableBytes(count, unitCount);
    if (length < tableBytes) return false;
    // Checked before the first write to out, so a refused table leaves the caller's old one
    // untouched.
    if (Checksum16(bytes, i32(tableBytes - 2)) != GetLe16(bytes + tableBytes - 2)) return false;
    out->version = GetLe16(bytes);
    out->fileCount = count;
    std::memcpy(out->volumeName, bytes + 6, kUnitNameBytes);
    out->records.assign(bytes + kUnitHeaderBytes, bytes + kUnitHeaderBytes + size_t(count) * kUnitRecordBytes);
    out->map.resize(unitCount);
    const u8* map = bytes + kUnitHeaderBytes + size_t(count) * kUnitRecordBytes;
    for (u32 u = 0; u < unitCount; ++u) out->map[u] = GetLe16(map + 2 * u);
    return true;
}

std::vector<u8> SerializeUnitTables(const tUnitTables& t) {
    u32 unitCount = u32(t.map.size());
    u32 tableBytes = UnitTableBytes(t.fileCount, unitCount);
    std::vector<u8> out(size_t(UnitTableUnits(t.fileCount, unitCount)) * kUnitBytes, 0);
    PutLe16(&out[0], t.version);
    PutLe16(&out[4], t.fileCount);
    std::memcpy(&out[6], t.volumeName, kUnitNameBytes);
    std::memcpy(&out[kUnitHeaderBytes], t.records.data(), t.records.size());
    u8* map = &out[kUnitHeaderBytes + size_t(t.fileCount) * kUnitRecordBytes];
    for (u32 u = 0; u < unitCount; ++u) PutLe16(map + 2 * u, t.map[u]);
    // Must come last, because the sum covers the header, records and map written above.
    PutLe16(&out[tableBytes - 2], Checksum16(out.data(), i32(tableBytes - 2)));
    return out;
}

tUnitTables MakeEmptyUnitTables(u32 unitCount, u16 fileCount, const u8* name, u32 nameBytes) {
    tUnitTables t;
    t.fileCount = fileCount;
    std::memcpy(t.volumeName, name, nameBytes < kUnitNameBytes ? nameBytes : kUnitNameBytes);
    t.records.assign(size_t(fileCount) * kUnitRecordBytes, 0);
    t.map.assign(unitCount, 0);
    return t;
}

void FollowUnitChain(const tUnitTables& t, u16 first, std::vector<u8>& claimed, std::vector<u16>* units) {
    units->clear();
    u32 unitCount = u32(t.map.size());
    u32 start = t.FirstDataUnit();
    if (start >= unitCount) return;
    u32 dataUnits = unitCount - start;
    u32 unit = first;
    // The caller passes the same claimed flags for each file, so a unit that two chains reach
    // stays with the file followed first. A 0 entry also ends the chain, since data units start at
    // 2 or later. With start 2, map[5] = 6 and map[6] = 6, a first unit of 5 gives {5, 6}.
    while (unit >= start && unit < unitCount && !claimed[unit] && units->size() < dataUnits) {
        claimed[unit] = 1;
        units->push_back(u16(unit));
        u32 next = t.map[unit];
        if (next == unit) break;
        unit = next;
    }
}
