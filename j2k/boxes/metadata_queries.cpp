// Answers of the metadata operations from the box tables.
#include <cstring>

#include "j2k/boxes/box_header.h"
#include "j2k/boxes/box_list.h"
#include "j2k/boxes/boxes.h"

namespace {

constexpr u8 kMatchedUuid[16] = {0x33, 0xC7, 0xA4, 0xD2, 0xB8, 0x1D, 0x47, 0x23,
                                 0xA0, 0xBA, 0xF1, 0xA3, 0xE0, 0x97, 0xAD, 0x38};
// Positive, unlike the errors: the input ended early, but the pointers and lengths handed out
// describe what could be read.
constexpr i32 kShortened = 10;

// A fresh caller-visible block (the previous one is released).
u8* Scratch(J2kBoxTables* tables, const J2kBoxIo* io, u64 bytes) {
    // The tables own a single scratch block, so pointers returned by an earlier J2kBoxUuidData or
    // J2kBoxUuidInfo call are dead from here on, even if the new allocation fails.
    J2kBoxRelease(io, tables->scratch);
    tables->scratch = static_cast<u8*>(J2kBoxAllocate(io, 1, bytes));
    return tables->scratch;
}

// Returns the number of bytes obtained; a short read is no error here, and the callers compare the
// count with what they wanted. A zero length does not reach the read callback.
u32 ReadAvailable(const J2kBoxIo* io, u8* dst, u64 pos, u32 length) {
    return length == 0 ? 0 : io->read(io->readContext, dst, pos, length);
}

} // namespace

// Answers from the table without touching the input; `id` must have room for 16 bytes.
i32 J2kBoxUuidId(const J2kBoxTables* tables, u32 index, u8* id) {
    if (id == nullptr) {
        return -5;
    }
    if (index >= tables->uuid.count) {
        return -54;
    }
    std::memcpy(id, tables->uuid.entries[index].id, sizeof tables->uuid.entries[index].id);
    return 0;
}

// The table holds only position, length and identifier, so the header is read again to learn its
// size. The outputs are cleared before the index is checked, which leaves them null and 0 on every
// later failure.
i32 J2kBoxUuidData(J2kBoxTables* tables, const J2kBoxIo* io, u32 index, const u8** data,
                   u32* length) {
    if (data == nullptr || length == nullptr) {
        return -5;
    }
    *data = nullptr;
    *length = 0;
    if (index >= tables->uuid.count) {
        return -54;
    }
    const J2kUuidEntry& entry = tables->uuid.entries[index];
    J2kBoxHeader header;
    i32 result = J2kReadBoxHeader(io, entry.offset, &header);
    if (result != 0) {
        return result == kJ2kNoBox ? -2 : result;
    }
    // The data starts behind the header and the 16-byte identifier. A box of 1024 bytes with an
    // 8-byte header skips 24 and yields 1000; one with nothing behind the identifier succeeds with
    // a null pointer and length 0.
    const u64 skip = u64(header.headerSize) + 16;
    const u32 wanted = entry.length > skip ? static_cast<u32>(entry.length - skip) : 0;
    if (wanted == 0) {
        return 0;
    }
    u8* block = Scratch(tables, io, wanted);
    if (block == nullptr) {
        return -1;
    }
    const u32 got = ReadAvailable(io, block, entry.offset + skip, wanted);
    *data = block;
    *length = got;
    return got < wanted ? kShortened : 0;
}

// Works in two passes: the children are walked to find positions and sizes, then both parts are
// read into one block, identifiers first and the URL right behind them.
i32 J2kBoxUuidInfo(J2kBoxTables* tables, const J2kBoxIo* io, u32 index, const u8** ids,
                   u32* idCount, const u8** url, u32* urlLength) {
    if (ids == nullptr || idCount == nullptr || url == nullptr || urlLength == nullptr) {
        return -5;
    }
    *ids = nullptr;
    *idCount = 0;
    *url = nullptr;
    *urlLength = 0;
    if (index >= tables->uinf.count) {
        return -54;
    }
    const J2kBoxSpan& span = tables->uinf.entries[index];
    J2kBoxHeader uinf;
    i32 result = J2kReadBoxHeader(io, span.offset, &uinf);
    if (result != 0) {
        return result == kJ2kNoBox ? -2 : result;
    }
    // Find the identifier list and the URL box among the children.
    u64 idsAt = 0;
    u32 count = 0;
    u64 urlAt = 0;
    u64 urlBytes = 0;
    const u64 end = uinf.offset + uinf.length;
    for (u64 pos = uinf.offset + uinf.headerSize; pos < end;) {
        J2kBoxHeader child;
        result = J2kReadChildBoxHeader(io, pos, end, &child);
        if (result != 0) {
            return result;
        }
        J2kBoxCursor payload = J2kBoxPayload(io, child);
        if (child.type == J2kBoxType("ulst")) {
            result = J2kBoxReadU16(&payload, &count);
            // Bounds the count by the box itself before it sizes an allocation. A 34-byte payload
            // has 32 bytes left after the count, so 2 identifiers pass and 3 give -50.
            if (result == 0 && u64(count) * 16 > payload.end - payload.pos) {
                result = -50;
            }
            // Taken after the count has been read, so it points at the first identifier. If the
            // box type repeats, the last one is used.
            idsAt = payload.pos;
        } else if (child.type == J2kBoxType("url ")) {
            urlAt = payload.pos;
            urlBytes = payload.end - payload.pos;
        }
        if (result != 0) {
            return result;
        }
        pos += child.length;
    }
    const u64 idBytes = u64(count) * 16;
    if (idBytes + urlBytes == 0) {
        return 0;
    }
    // One request for both parts is needed, because a second Scratch call would release the block
    // holding the identifiers.
    u8* block = Scratch(tables, io, idBytes + urlBytes);
    if (block == nullptr) {
        return -1;
    }
    // The caller's count is this byte number divided by 16, rounding down, so a partly read
    // identifier is not reported: 40 bytes out of 48 give 2.
    const u32 gotIds = ReadAvailable(io, block, idsAt, static_cast<u32>(idBytes));
    const u32 gotUrl = ReadAvailable(io, block + idBytes, urlAt, static_cast<u32>(urlBytes));
    *ids = count != 0 ? block : nullptr;
    *idCount = gotIds / 16;
    *url = urlBytes != 0 ? block + idBytes : nullptr;
    *urlLength = gotUrl;
    return gotIds < idBytes || gotUrl < urlBytes ? kShortened : 0;
}

u32 J2kBoxCountUuidMatches(const J2kBoxTables* tables) {
    u32 matches = 0;
    for (u32 i = 0; i < tables->uuid.count; ++i) {
        matches +=
            std::memcmp(tables->uuid.entries[i].id, kMatchedUuid, sizeof kMatchedUuid) == 0 ? 1 : 0;
    }
    return matches;
}

// Only the standard features are searched, not the vendor ones. A file without a requirements
// record requires nothing.
u32 J2kBoxIsFeatureRequired(const J2kBoxTables* tables, u32 feature) {
    const J2kReaderRequirements* record = tables->requirements;
    if (record == nullptr) {
        return 0;
    }
    // A feature counts when its mask shares a bit with either expression. With masks 0xC0 and 0x80
    // the union is 0xC0, so a feature mask of 0x40 matches and 0x20 does not.
    const u64 required = record->fullyUnderstand | record->decodeCompletely;
    for (u32 i = 0; i < record->standardCount; ++i) {
        if (record->standard[i].feature == feature && (record->standard[i].mask & required) != 0) {
            return 1;
        }
    }
    return 0;
}

// The count is the full number of specifications even when `capacity` is smaller, so a caller can
// ask with a null list and capacity 0 first. The list needs three values per unit of capacity.
i32 J2kBoxColourSpecs(const J2kBoxTables* tables, u32* count, i32* list, u32 capacity) {
    if (count == nullptr || (list == nullptr && capacity != 0)) {
        return -5;
    }
    *count = tables->colour.count;
    // With a palette present each reported code is one higher, so a stored 16 comes out as 17.
    const i32 paletteStep = tables->palette != nullptr ? 1 : 0;
    for (u32 i = 0; i < tables->colour.count && i < capacity; ++i) {
        const J2kColourSpec& spec = tables->colour.entries[i];
        list[3 * i] = static_cast<i32>(spec.code) + paletteStep;
        list[3 * i + 1] = spec.precedence;
        list[3 * i + 2] = static_cast<i32>(spec.approximation);
    }
    return 0;
}

i32 J2kBoxIccProfile(J2kBoxTables* tables, const u8** profile, u32* length) {
    if (profile == nullptr || length == nullptr) {
        return -5;
    }
    *profile = nullptr;
    *length = 0;
    // A negative chosenColour means no specification was chosen; it must be ruled out before it
    // serves as an index.
    if (tables->colourCode != kJ2kColourIcc || tables->chosenColour < 0) {
        return -14;
    }
    J2kColourSpec& spec = tables->colour.entries[tables->chosenColour];
    if (spec.profile == nullptr) {
        return -14;
    }
    // The caller gets a copy placed right behind the original, renewed on each call. This relies
    // on the block at spec.profile having room for twice profileLength.
    std::memcpy(spec.profile + spec.profileLength, spec.profile, spec.profileLength);
    *profile = spec.profile + spec.profileLength;
    *length = spec.profileLength;
    return 0;
}

i32 J2kBoxLabParams(const J2kBoxTables* tables, u32 precision1, u32 precision2, u32* params) {
    if (params == nullptr) {
        return -5;
    }
    // Clears all seven values before the colour checks, so a caller that gets -14 sees zeros and
    // not old contents.
    std::memset(params, 0, 7 * sizeof *params);
    if (tables->colourCode != kJ2kColourLab || tables->chosenColour < 0) {
        return -14;
    }
    const J2kColourSpec& spec = tables->colour.entries[tables->chosenColour];
    if (!spec.labDefaults) {
        std::memcpy(params, spec.lab, sizeof spec.lab);
        return 0;
    }
    auto half = [](u32 bits) {
        // Half the range of a sample: 8 bits give 128. Zero bits would make the shift count wrap,
        // and more than 32 would shift past the word, so both are handled apart.
        return bits == 0 ? 0u : bits > 32 ? 0x80000000u : u32(1u) << (bits - 1);
    };
    const u32 defaults[7] = {100, 0, 170, half(precision1), 200, half(precision2), 0x00443530};
    std::memcpy(params, defaults, sizeof defaults);
    return 0;
}
