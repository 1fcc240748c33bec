// Palette, channel definition and component mapping boxes.
#include "j2k/boxes/box_list.h"
#include "j2k/boxes/box_parsers.h"

namespace {

// Palette values are stored in 32-bit words, so a deeper column could not be held.
constexpr u32 kMostDepth = 32;
// The column count is a single byte, so buffers of this size cover every value it can take.
constexpr u32 kMostColumns = 255;

} // namespace

// Checks the sizes against the payload, allocates once, then fills the block. The palette is put
// in the tables only after its last entry has been read, so a failure leaves them as they were.
i32 J2kParsePaletteBox(J2kBoxTables* tables, J2kBoxCursor* payload) {
    u32 entries = 0;
    u32 columns = 0;
    i32 result = J2kBoxReadU16(payload, &entries);
    if (result == 0) {
        result = J2kBoxReadU8(payload, &columns);
    }
    if (result != 0) {
        return result;
    }
    if (entries == 0 || columns == 0) {
        return -59;
    }
    u8 depthByte[kMostColumns];
    result = J2kBoxReadBytes(payload, depthByte, columns);
    if (result != 0) {
        return result;
    }
    u64 rowBytes = 0;
    for (u32 c = 0; c < columns; ++c) {
        // The low seven bits hold the depth less one and the top bit the sign: 0x87 is a signed
        // column of 8 bits.
        const u32 depth = (depthByte[c] & 0x7F) + 1u;
        if (depth > kMostDepth) {
            return -35;
        }
        rowBytes += (depth + 7) / 8;
    }
    // Tested before allocating, so a short box cannot ask for a large block. 256 entries of three
    // 8-bit columns need 768 bytes.
    if (u64(entries) * rowBytes > payload->end - payload->pos) {
        return -50;
    }

    // One block: the record, the columns, then the values column by column.
    const u64 bytes =
        sizeof(J2kPalette) + u64(columns) * sizeof(J2kPaletteColumn) + u64(entries) * columns * 4;
    auto* block = static_cast<u8*>(J2kBoxAllocate(payload->io, 1, bytes));
    if (block == nullptr) {
        return -1;
    }
    auto* palette = reinterpret_cast<J2kPalette*>(block);
    palette->entries = entries;
    palette->columns = columns;
    palette->column = reinterpret_cast<J2kPaletteColumn*>(block + sizeof(J2kPalette));
    auto* values =
        reinterpret_cast<u32*>(block + sizeof(J2kPalette) + columns * sizeof(J2kPaletteColumn));
    for (u32 c = 0; c < columns; ++c) {
        palette->column[c].depth = static_cast<u8>((depthByte[c] & 0x7F) + 1);
        palette->column[c].isSigned = (depthByte[c] & 0x80) != 0 ? 1 : 0;
        // Each column owns a run of `entries` words: with 256 entries, entry 2 of column 1 is word
        // 258.
        palette->column[c].values = values + u64(c) * entries;
    }
    // Stored entry by entry, each entry's values column by column.
    u8 row[kMostColumns * 4];
    for (u32 e = 0; e < entries; ++e) {
        // A row takes at most 255 columns of 4 bytes, 1020 in all, which is exactly the size of
        // the buffer. That is why the depth limit must be enforced before this loop.
        result = J2kBoxReadBytes(payload, row, static_cast<u32>(rowBytes));
        if (result != 0) {
            J2kBoxRelease(payload->io, block);
            return result;
        }
        const u8* p = row;
        for (u32 c = 0; c < columns; ++c) {
            u32 value = 0;
            // A value takes whole bytes, high byte first: a 10-bit column reads two, and 03 FF
            // becomes 1023. Signed values are not sign-extended; isSigned tells a reader to do so.
            for (u32 b = 0; b < (palette->column[c].depth + 7u) / 8; ++b) {
                value = (value << 8) | *p++;
            }
            palette->column[c].values[e] = value;
        }
    }
    tables->palette = palette;
    return 0;
}

// An empty box is accepted: it stores an empty list and still sets hasDefinitions, so
// ReadJp2Header ignores a later cdef box.
i32 J2kParseDefinitionBox(J2kBoxTables* tables, J2kBoxCursor* payload) {
    u32 count = 0;
    i32 result = J2kBoxReadU16(payload, &count);
    if (result != 0) {
        return result;
    }
    // Each definition is three 16-bit fields, 6 bytes, so the count is checked against the payload
    // before memory is requested.
    if (u64(count) * 6 > payload->end - payload->pos) {
        return -50;
    }
    J2kChannelDefinition* entries = nullptr;
    if (count != 0) {
        entries =
            static_cast<J2kChannelDefinition*>(J2kBoxAllocate(payload->io, count, sizeof *entries));
        if (entries == nullptr) {
            return -1;
        }
    }
    for (u32 i = 0; i < count && result == 0; ++i) {
        result = J2kBoxReadU16(payload, &entries[i].channel);
        if (result == 0) {
            result = J2kBoxReadU16(payload, &entries[i].type);
        }
        if (result == 0) {
            result = J2kBoxReadU16(payload, &entries[i].association);
        }
    }
    // The list is not yet in the tables, so it has to be released here. An empty box cannot arrive
    // with an error, since the loop does not run for it.
    if (result != 0) {
        J2kBoxRelease(payload->io, entries);
        return result;
    }
    tables->definitions = J2kBoxList<J2kChannelDefinition>{entries, count, count};
    tables->hasDefinitions = 1;
    return 0;
}

i32 J2kParseMappingBox(J2kBoxTables* tables, J2kBoxCursor* payload) {
    // The box stores no count; it follows from the payload at 4 bytes an entry. Ten bytes give 2
    // entries, and the last two bytes are left unread.
    const u64 count = (payload->end - payload->pos) / 4;
    J2kMappingEntry* entries = nullptr;
    if (count != 0) {
        entries =
            static_cast<J2kMappingEntry*>(J2kBoxAllocate(payload->io, count, sizeof *entries));
        if (entries == nullptr) {
            return -1;
        }
    }
    i32 result = 0;
    for (u32 i = 0; i < count && result == 0; ++i) {
        // The channel number is not stored either: it is the entry's place in the box.
        entries[i].channel = i;
        result = J2kBoxReadU16(payload, &entries[i].component);
        if (result == 0) {
            result = J2kBoxReadU8(payload, &entries[i].type);
        }
        if (result == 0) {
            result = J2kBoxReadU8(payload, &entries[i].column);
        }
    }
    if (result != 0) {
        J2kBoxRelease(payload->io, entries);
        return result;
    }
    tables->mapping =
        J2kBoxList<J2kMappingEntry>{entries, static_cast<u32>(count), static_cast<u32>(count)};
    tables->hasMapping = 1;
    return 0;
}
