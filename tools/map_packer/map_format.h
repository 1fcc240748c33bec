// The demo map file: a 2048-byte header block, then the packed files, each starting at
// a 2048-byte boundary. Header: bytes 0-1 the marker (A5 5A), bytes 10-11 the file
// count, from byte 14 ten bytes per file: u32 start offset, u32 length, u16 type code
// (all little-endian). Used by the map packer tool and by the tests' fixtures.
#pragma once

#include <cstdint>
#include <vector>

namespace mapfile {

inline constexpr std::uint32_t kBlock = 2048;
inline constexpr std::uint32_t kFirstEntry = 14;
inline constexpr std::uint32_t kEntryBytes = 10;
// Entries that fit the header block.
inline constexpr std::uint32_t kMaxEntries = (kBlock - kFirstEntry) / kEntryBytes;

struct Entry {
    std::uint16_t typeCode = 0;
    std::vector<std::uint8_t> bytes;
};

inline void PutU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v) {
    out[at] = std::uint8_t(v);
    out[at + 1] = std::uint8_t(v >> 8);
}

inline void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// The map bytes. `marker` is written as two bytes (0xA5, 0x5A for a map); a
// declaredCount of -1 writes the true count (tests write larger ones).
inline std::vector<std::uint8_t> Pack(const std::vector<Entry>& entries, std::uint8_t marker0 = 0xA5,
                                      std::uint8_t marker1 = 0x5A, int declaredCount = -1) {
    std::vector<std::uint8_t> out(kBlock, 0);
    out[0] = marker0;
    out[1] = marker1;
    std::size_t count = entries.size() < kMaxEntries ? entries.size() : kMaxEntries;
    PutU16(out, 10, std::uint16_t(declaredCount >= 0 ? declaredCount : int(count)));
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t start = std::uint32_t(out.size());
        const Entry& e = entries[i];
        PutU32(out, kFirstEntry + i * kEntryBytes, start);
        PutU32(out, kFirstEntry + i * kEntryBytes + 4, std::uint32_t(e.bytes.size()));
        PutU16(out, kFirstEntry + i * kEntryBytes + 8, e.typeCode);
        out.insert(out.end(), e.bytes.begin(), e.bytes.end());
        out.resize((out.size() + kBlock - 1) / kBlock * kBlock, 0);
    }
    return out;
}

} // namespace mapfile
