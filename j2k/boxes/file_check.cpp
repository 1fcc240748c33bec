// Telling a JP2 / JPX file from a raw code-stream, and the number of components.
#include "j2k/boxes/box_header.h"
#include "j2k/boxes/boxes.h"

namespace {

constexpr u8 kSignatureBox[12] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50,
                                  0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
// Two bytes each for SOC, the SIZ marker, Lsiz and Rsiz, then eight 32-bit sizes: 8 + 32 = 40.
constexpr u32 kCsizOffset = 40;
constexpr u32 kMostComponents = 16384;

bool NamesJp2Brand(u32 brand) {
    return brand == J2kBoxType("jp2 ") || brand == J2kBoxType("jpx ");
}

i32 CheckCount(u32 count, u32* out) {
    if (count == 0 || count > kMostComponents) {
        return -6;
    }
    *out = count;
    return 0;
}

// Reads at a fixed distance from the code-stream's start without looking at the markers before it.
i32 ReadCsiz(const J2kBoxIo* io, u64 codestream, u32* count) {
    u8 raw[2];
    if (io->read(io->readContext, raw, codestream + kCsizOffset, 2) != 2) {
        return -2;
    }
    return CheckCount((u32(raw[0]) << 8) | raw[1], count);
}

// NC of the ihdr box inside a jp2h box; 1 when the box holds no ihdr.
i32 ReadIhdrCount(const J2kBoxIo* io, const J2kBoxHeader& jp2h, u32* count) {
    const u64 end = jp2h.offset + jp2h.length;
    u64 pos = jp2h.offset + jp2h.headerSize;
    // Each child is checked to advance and to stay inside the parent, so the walk ends at the
    // latest at end.
    while (pos < end) {
        J2kBoxHeader child;
        const i32 result = J2kReadChildBoxHeader(io, pos, end, &child);
        if (result != 0) {
            return result;
        }
        if (child.type == J2kBoxType("ihdr")) {
            J2kBoxCursor payload = J2kBoxPayload(io, child);
            u32 nc = 0;
            // Steps over HEIGHT and WIDTH, 4 bytes each, to reach NC.
            i32 read = J2kBoxSkip(&payload, 8);
            if (read == 0) {
                read = J2kBoxReadU16(&payload, &nc);
            }
            // The first ihdr settles the result, even when its count is refused.
            return read != 0 ? read : CheckCount(nc, count);
        }
        pos += child.length;
    }
    // Positive, so the caller can tell "keep looking" from success (0) and failure (negative).
    return 1;
}

} // namespace

bool J2kBoxIsJp2File(const J2kBoxIo* io, u64* firstBox) {
    u8 signature[sizeof kSignatureBox];
    // Input shorter than the signature box counts as not a JP2 file, not as an error.
    if (io->read(io->readContext, signature, 0, sizeof signature) != sizeof signature) {
        return false;
    }
    for (u32 i = 0; i < sizeof signature; ++i) {
        if (signature[i] != kSignatureBox[i]) {
            return false;
        }
    }
    J2kBoxHeader ftyp;
    // 20 bytes is an 8-byte header, brand, version and one compatible brand. The second test
    // matters with a 16-byte header, where brand and version need 24.
    if (J2kReadBoxHeader(io, sizeof signature, &ftyp) != 0 || ftyp.type != J2kBoxType("ftyp") ||
        ftyp.length < 20 || ftyp.length < u64(ftyp.headerSize) + 8) {
        return false;
    }
    J2kBoxCursor payload = J2kBoxPayload(io, ftyp);
    u32 brand = 0;
    if (J2kBoxReadU32(&payload, &brand) != 0 || J2kBoxSkip(&payload, 4) != 0) {
        return false;
    }
    bool named = NamesJp2Brand(brand);
    u32 compatible = 0;
    // Runs through the compatible brands until one matches or the read fails at the box's end; a
    // remainder under 4 bytes is ignored.
    while (!named && J2kBoxReadU32(&payload, &compatible) == 0) {
        named = NamesJp2Brand(compatible);
    }
    if (!named) {
        return false;
    }
    *firstBox = ftyp.offset + ftyp.length;
    return true;
}

i32 J2kBoxCountComponents(const J2kBoxIo* io, bool isFile, u64 firstBox, u32* count) {
    if (!isFile) {
        return ReadCsiz(io, 0, count);
    }
    u64 pos = firstBox;
    for (;;) {
        J2kBoxHeader header;
        const i32 result = J2kReadBoxHeader(io, pos, &header);
        // The input ended at a box boundary before a count was found, which is reported as short
        // input.
        if (result == kJ2kNoBox) {
            return -2;
        }
        if (result != 0) {
            return result;
        }
        // Must come before the length check: a code-stream box may have length 0, meaning it runs
        // to the end of the input.
        if (header.type == J2kBoxType("jp2c")) {
            return ReadCsiz(io, pos + header.headerSize, count);
        }
        // Length 0 on another box would leave pos unchanged and the loop would never end.
        if (header.length < header.headerSize) {
            return -100;
        }
        if (header.type == J2kBoxType("jp2h")) {
            const i32 found = ReadIhdrCount(io, header, count);
            // 0 and errors end the search; 1 goes on to the next box, where a code-stream can
            // still supply Csiz.
            if (found <= 0) {
                return found;
            }
        }
        pos += header.length;
    }
}
