// The walk over the file's top-level boxes: up to the code-stream box when the handle is
// made, and behind it when a metadata query first needs the tables complete.
#include "j2k/boxes/box_header.h"
#include "j2k/boxes/box_list.h"
#include "j2k/boxes/box_parsers.h"
#include "j2k/boxes/boxes.h"

namespace {

// Spans and UUID entries keep a box's offset in 32 bits, so both walks treat a position above this
// as the end of the file.
constexpr u64 kLargestOffset = 0xFFFFFFFFull;

// Records only where the box stands, not its payload; a query such as J2kBoxUuidInfo reads the box
// again from the kept offset. Once the tables are closed the append is refused with -100.
i32 AppendSpan(J2kBoxList<J2kBoxSpan>* list, const J2kBoxTables* tables, const J2kBoxIo* io,
               const J2kBoxHeader& header) {
    if (tables->closed) {
        return -100;
    }
    J2kBoxSpan* span = nullptr;
    const i32 result = J2kBoxAppend(list, io, &span);
    if (result == 0) {
        span->offset = static_cast<u32>(header.offset);
        span->length = static_cast<u32>(header.length);
    }
    return result;
}

i32 AppendUuid(J2kBoxTables* tables, const J2kBoxIo* io, const J2kBoxHeader& header) {
    if (tables->closed) {
        return -100;
    }
    u8 id[16];
    J2kBoxCursor payload = J2kBoxPayload(io, header);
    // The identifier goes into a local before the append, so a failed read returns without leaving
    // a half-filled entry in the list.
    const i32 read = J2kBoxReadBytes(&payload, id, sizeof id);
    if (read != 0) {
        return read;
    }
    J2kUuidEntry* entry = nullptr;
    const i32 result = J2kBoxAppend(&tables->uuid, io, &entry);
    if (result == 0) {
        entry->offset = static_cast<u32>(header.offset);
        entry->length = static_cast<u32>(header.length);
        for (u32 i = 0; i < sizeof id; ++i) {
            entry->id[i] = id[i];
        }
    }
    return result;
}

// The boxes kept wherever they stand, before or behind the code-stream; 1 when the type
// is none of them.
i32 KeepMetadataBox(J2kBoxTables* tables, const J2kBoxIo* io, const J2kBoxHeader& header) {
    switch (header.type) {
    case J2kBoxType("xml "):
        return AppendSpan(&tables->xml, tables, io, header);
    case J2kBoxType("jp2i"):
        return AppendSpan(&tables->jp2i, tables, io, header);
    case J2kBoxType("uinf"):
        return AppendSpan(&tables->uinf, tables, io, header);
    case J2kBoxType("uuid"):
        return AppendUuid(tables, io, header);
    default:
        // Not an error: J2kBoxReadHeader takes 1 as its cue to test for rreq and jp2h, and
        // J2kBoxScanMetadata steps over the box because it stops on negative results only.
        return 1;
    }
}

// Gives each child box its own payload cursor and passes it to the parser for its type. Unknown
// children are skipped, while the first parser error ends the walk and is returned unchanged.
i32 ReadJp2Header(J2kBoxTables* tables, const J2kBoxIo* io, const J2kBoxHeader& jp2h) {
    const u64 end = jp2h.offset + jp2h.length;
    u64 pos = jp2h.offset + jp2h.headerSize;
    while (pos < end) {
        J2kBoxHeader child;
        i32 result = J2kReadChildBoxHeader(io, pos, end, &child);
        if (result != 0) {
            return result;
        }
        J2kBoxCursor payload = J2kBoxPayload(io, child);
        switch (child.type) {
        case J2kBoxType("colr"):
            result = J2kParseColourBox(tables, &payload);
            break;
        case J2kBoxType("res "):
            result = J2kParseResolutionBox(tables, &payload);
            break;
        case J2kBoxType("ihdr"):
            // (A short one has already been refused by the component count.)
            if (!tables->hasImageHeader && J2kBoxReadU32(&payload, &tables->imageHeight) == 0 &&
                J2kBoxReadU32(&payload, &tables->imageWidth) == 0)
                tables->hasImageHeader = 1;
            break;
        case J2kBoxType("pclr"):
            // The first palette, definition and mapping box wins. Parsing a second pclr would
            // overwrite tables->palette and lose the only pointer to the first block.
            result = tables->palette != nullptr ? 0 : J2kParsePaletteBox(tables, &payload);
            break;
        case J2kBoxType("cdef"):
            result = tables->hasDefinitions ? 0 : J2kParseDefinitionBox(tables, &payload);
            break;
        case J2kBoxType("cmap"):
            result = tables->hasMapping ? 0 : J2kParseMappingBox(tables, &payload);
            break;
        default:
            break;
        }
        if (result != 0) {
            return result;
        }
        // The step uses the child's stored length, not the cursor, so payload bytes a parser left
        // unread do not shift the next child.
        pos += child.length;
    }
    return 0;
}

// A box must end behind its header; LBox 0 is allowed only on the code-stream box.
i32 CheckAdvances(const J2kBoxHeader& header) {
    if (header.length == 0 && header.type == J2kBoxType("jp2c")) {
        return 0;
    }
    // Both walks add the length to their position, so a zero length would read the same box again
    // without end. With an 8-byte header, length 8 is a valid empty box and length 7 gives -100.
    return header.length < header.headerSize || header.length == 0 ? -100 : 0;
}

} // namespace

// Fills the tables from the boxes in front of the first code-stream box and stops there. What lies
// behind it is left to J2kBoxScanMetadata, which starts from the scanPending and scanPosition set
// here.
i32 J2kBoxReadHeader(J2kBoxTables* tables, const J2kBoxIo* io, u64 firstBox, u64* codestream) {
    u64 pos = firstBox;
    for (;;) {
        J2kBoxHeader header;
        i32 result = pos > kLargestOffset ? kJ2kNoBox : J2kReadBoxHeader(io, pos, &header);
        if (result == kJ2kNoBox) {
            return -2; // no code-stream box before the end
        }
        if (result == 0) {
            result = CheckAdvances(header);
        }
        if (result != 0) {
            return result;
        }
        if (header.type == J2kBoxType("jp2c")) {
            *codestream = pos + header.headerSize;
            // A zero length means the code-stream runs to the end of the file, so nothing can
            // follow and the tables close at once. Otherwise a box at 85 with an 8-byte header and
            // length 1000 puts the code-stream at 93 and the later scan at 1085.
            tables->scanPending = header.length != 0 ? 1 : 0;
            tables->scanPosition = pos + header.length;
            tables->closed = tables->scanPending ? 0 : 1;
            return 0;
        }
        result = KeepMetadataBox(tables, io, header);
        if (result == 1) {
            // The 1 must be cleared here, or a box of an unknown type would be returned as a
            // failure instead of being skipped.
            result = 0;
            J2kBoxCursor payload = J2kBoxPayload(io, header);
            if (header.type == J2kBoxType("rreq")) {
                result = J2kParseRequirementsBox(tables, &payload);
            } else if (header.type == J2kBoxType("jp2h")) {
                result = ReadJp2Header(tables, io, header);
            }
        }
        if (result != 0) {
            return result;
        }
        pos += header.length;
    }
}

// Runs the second walk at most once to completion: a finished scan clears scanPending, and later
// calls return at the top.
i32 J2kBoxScanMetadata(J2kBoxTables* tables, const J2kBoxIo* io) {
    if (!tables->scanPending) {
        tables->closed = 1;
        return 0;
    }
    u64 pos = tables->scanPosition;
    for (;;) {
        J2kBoxHeader header;
        i32 result = pos > kLargestOffset ? kJ2kNoBox : J2kReadBoxHeader(io, pos, &header);
        if (result == kJ2kNoBox) {
            break;
        }
        if (result == 0) {
            result = CheckAdvances(header);
        }
        if (result == 0 && header.length == 0) {
            break; // a code-stream box that runs to the end
        }
        if (result == 0) {
            result = KeepMetadataBox(tables, io, header);
        }
        if (result < 0) {
            return result;
        }
        pos += header.length;
        // Saved after each box, so a call that fails leaves scanPending set and the next one
        // resumes at the failing box without appending the earlier boxes twice.
        tables->scanPosition = pos;
    }
    tables->scanPending = 0;
    tables->closed = 1;
    return 0;
}
