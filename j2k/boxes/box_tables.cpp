/*
 * Manages the memory behind the box tables and their starting state. Blocks come cleared from the
 * allocation call-back, lists grow by copying into a larger block, and release hands the blocks
 * back before resetting the tables. Initialise before the first parse; doing so on filled tables
 * would lose their pointers without releasing them.
 */
#include <cstring>

#include "j2k/boxes/box_list.h"
#include "j2k/boxes/boxes.h"

void* J2kBoxAllocate(const J2kBoxIo* io, u64 count, u64 size) {
    // Dividing avoids overflow in the product, and the zero test on size must come before the
    // division.
    if (count == 0 || size == 0 || count > 0xFFFFFFFFull / size) {
        return nullptr;
    }
    const u64 bytes = count * size;
    void* block = io->allocate(io->memoryContext, static_cast<u32>(bytes));
    if (block != nullptr) {
        std::memset(block, 0, bytes);
    }
    return block;
}

void J2kBoxRelease(const J2kBoxIo* io, void* block) {
    if (block != nullptr) {
        io->release(io->memoryContext, block);
    }
}

// When the new block can't be had, the old entries and capacity stay valid. On success the entries
// may have moved, so pointers into the list taken earlier no longer hold.
i32 J2kBoxGrow(const J2kBoxIo* io, void** entries, u32 count, u32* capacity, u32 entrySize) {
    if (count < *capacity) {
        return 0;
    }
    const u64 grown = u64(*capacity) + kJ2kBoxListStep;
    void* block = J2kBoxAllocate(io, grown, entrySize);
    if (block == nullptr) {
        return -1;
    }
    if (*entries != nullptr) {
        std::memcpy(block, *entries, u64(count) * entrySize);
        J2kBoxRelease(io, *entries);
    }
    *entries = block;
    *capacity = static_cast<u32>(grown);
    return 0;
}

void J2kBoxTablesInit(J2kBoxTables* tables) {
    std::memset(tables, 0, sizeof *tables);
    tables->chosenColour = -1;
    // Below the lowest signed 8-bit precedence, -128, so the first colour specification always
    // beats it.
    tables->bestPrecedence = -1000;
    tables->colourCode = kJ2kColourGrey;
    for (J2kResolutionRecord& record : tables->resolution) {
        record.verticalDenominator = 1;
        record.horizontalDenominator = 1;
    }
}

static void ReleasePalette(J2kBoxTables* tables, const J2kBoxIo* io) {
    J2kBoxRelease(io, tables->palette);
    tables->palette = nullptr;
}

void J2kBoxTablesRelease(J2kBoxTables* tables, const J2kBoxIo* io) {
    J2kBoxListRelease(&tables->xml, io);
    J2kBoxListRelease(&tables->jp2i, io);
    J2kBoxListRelease(&tables->uuid, io);
    J2kBoxListRelease(&tables->uinf, io);
    // The profiles hang off the colour entries, so they must go before the list that leads to
    // them.
    for (u32 i = 0; i < tables->colour.count; ++i) {
        J2kBoxRelease(io, tables->colour.entries[i].profile);
    }
    J2kBoxListRelease(&tables->colour, io);
    ReleasePalette(tables, io);
    J2kBoxListRelease(&tables->mapping, io);
    J2kBoxListRelease(&tables->definitions, io);
    J2kBoxListRelease(&tables->channels, io);
    J2kBoxRelease(io, tables->requirements);
    J2kBoxRelease(io, tables->scratch);
    J2kBoxTablesInit(tables);
}

u32 J2kBoxColourCode(const J2kBoxTables* tables) {
    // An sRGB file with a palette reports 20 + 1 = 21, while the stored code stays 20.
    return tables->colourCode + (tables->palette != nullptr ? 1 : 0);
}

void J2kBoxSetRawColourCode(J2kBoxTables* tables, bool componentTransform) {
    tables->colourCode = componentTransform ? kJ2kColourSrgb : kJ2kColourGrey;
}
