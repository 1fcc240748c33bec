// RGN, POC, TLM, PPM, PPT and COM.
#include "j2k/codestream/marker_segments.h"

#include <cstring>

namespace {

// Inserts `ref` behind every segment of an index not above its own, so that the list
// stays in index order and segments of one index keep their stream order.
i32 InsertByIndex(const J2kCsAllocator* memory, J2kCsList* list, const J2kSegmentRef& ref) {
    // The append only makes room at the end. The items pointer is fetched afterwards because
    // growth may have moved the array.
    if (!J2kCsListAppend(memory, list, sizeof(J2kSegmentRef))) return -1;
    auto* items = static_cast<J2kSegmentRef*>(list->items);
    u32 i = list->count - 1;
    // Inserting index 1 into 0, 2, 2 moves both 2s up and gives 0, 1, 2, 2. The strict comparison
    // stops behind an equal index.
    while (i > 0 && items[i - 1].index > ref.index) {
        items[i] = items[i - 1];
        --i;
    }
    items[i] = ref;
    return 0;
}

} // namespace

i32 J2kReadRgn(J2kCsCursor* c, J2kImage* image, u32 length, const J2kSegmentTarget& target) {
    u32 indexBytes = image->csiz < 257 ? 1 : 2;
    // Two length bytes, the component index, the style and the shift make 5 bytes, or 6 with a
    // 2-byte index.
    if (length != 4 + indexBytes) return -19;
    u32 component, style, shift;
    if (i32 r = J2kCsReadU8or16(c, indexBytes, &component)) return r;
    if (i32 r = J2kCsReadU8(c, &style)) return r;
    if (i32 r = J2kCsReadU8(c, &shift)) return r;
    if (component >= image->csiz) return -19;
    if (style != 0) return -35;
    // No setting level is kept for the shift, so the last RGN read for a component wins.
    target.components[component].roiShift = u8(shift);
    return 0;
}

i32 J2kReadPoc(J2kCsCursor* c, J2kImage* image, u32 length, J2kCsList* records) {
    u32 indexBytes = image->csiz < 257 ? 1 : 2;
    // Three single bytes, the 2-byte layer end and two component indices make 7 or 9 bytes. With
    // 1-byte indices a length of 16 thus holds (16 - 2) / 7 = 2 records.
    u32 recordBytes = 5 + 2 * indexBytes;
    if (length < 2 + recordBytes || (length - 2) % recordBytes) return -19;
    for (u32 n = (length - 2) / recordBytes; n > 0; --n) {
        u32 rs, cs, lye, re, ce, order;
        if (i32 r = J2kCsReadU8(c, &rs)) return r;
        if (i32 r = J2kCsReadU8or16(c, indexBytes, &cs)) return r;
        if (i32 r = J2kCsReadU16(c, &lye)) return r;
        if (i32 r = J2kCsReadU8(c, &re)) return r;
        if (i32 r = J2kCsReadU8or16(c, indexBytes, &ce)) return r;
        if (i32 r = J2kCsReadU8(c, &order)) return r;
        if (order > 4) return -19;
        // Records are added behind those already in the list, so a further POC extends the
        // progression changes instead of replacing them.
        auto* p = static_cast<J2kPocRecord*>(
            J2kCsListAppend(&image->memory, records, sizeof(J2kPocRecord)));
        if (!p) return -1;
        p->resolutionStart = u8(rs);
        p->resolutionEnd = u8(re);
        p->order = u8(order);
        p->componentStart = u16(cs);
        // CEpoc 0 stands for 256 (or 16384 with 2-byte component indices).
        p->componentEnd = u16(ce == 0 ? (indexBytes == 1 ? 256 : 16384) : ce);
        p->layerEnd = u16(lye);
    }
    return 0;
}

// Appends the entries to one shared index in stream order and notes in tlmSegments which run of
// them this segment supplied. J2kOrderTilePartIndex needs those runs to reorder the index later.
i32 J2kReadTlm(J2kCsCursor* c, J2kImage* image, u32 length) {
    if (length < 4) return -19;
    u32 ztlm, stlm;
    if (i32 r = J2kCsReadU8(c, &ztlm)) return r;
    if (i32 r = J2kCsReadU8(c, &stlm)) return r;
    // Two bits give the size of the tile index and one bit the size of the length. For example,
    // 0x50 means a 1-byte tile index and a 4-byte length, so 5 bytes per entry.
    u32 tileBytes = (stlm >> 4) & 3;
    u32 lengthBytes = stlm & 0x40 ? 4 : 2;
    if (tileBytes == 3) return -19;
    u32 entryBytes = tileBytes + lengthBytes;
    if ((length - 4) % entryBytes) return -19;
    u32 entries = (length - 4) / entryBytes;

    // Taken before any entry is appended, so the count is the index of this segment's first entry:
    // behind 3 earlier entries, a segment of 2 gets position 3 and length 2.
    J2kSegmentRef ref{image->tilePartIndex.count, entries, ztlm};
    auto* seg = static_cast<J2kSegmentRef*>(
        J2kCsListAppend(&image->memory, &image->tlmSegments, sizeof(J2kSegmentRef)));
    if (!seg) return -1;
    *seg = ref;
    for (u32 i = 0; i < entries; ++i) {
        u32 tile = image->tilePartIndex.count;  // without Ttlm: one tile-part per tile, in order
        u32 partLength;
        if (tileBytes && J2kCsReadU8or16(c, tileBytes, &tile)) return -2;
        if (i32 r = lengthBytes == 4 ? J2kCsReadU32(c, &partLength) : J2kCsReadU16(c, &partLength))
            return r;
        auto* e = static_cast<J2kTilePartEntry*>(
            J2kCsListAppend(&image->memory, &image->tilePartIndex, sizeof(J2kTilePartEntry)));
        if (!e) return -1;
        e->tile = u16(tile);
        e->length = partLength;
    }
    return 0;
}

// Builds a second index by going through the 256 values a one-byte Ztlm can have and copying the
// run of each segment that carries the value. Segments with the same Ztlm keep their stream order.
i32 J2kOrderTilePartIndex(J2kImage* image) {
    const J2kCsList& segs = image->tlmSegments;
    auto* s = static_cast<J2kSegmentRef*>(segs.items);
    bool ordered = true;
    // No segments, or a single one, also count as ordered, and then nothing is allocated.
    for (u32 i = 1; i < segs.count; ++i) ordered = ordered && s[i - 1].index <= s[i].index;
    if (ordered) return 0;
    J2kCsList sorted{};
    for (u32 z = 0; z < 256; ++z) {
        for (u32 i = 0; i < segs.count; ++i) {
            if (s[i].index != z) continue;
            for (u32 k = 0; k < s[i].length; ++k) {
                auto* e = static_cast<J2kTilePartEntry*>(
                    J2kCsListAppend(&image->memory, &sorted, sizeof(J2kTilePartEntry)));
                if (!e) {
                    // The image's own index and segment records are still unchanged here, so only
                    // the partial copy has to go.
                    J2kCsListRelease(&image->memory, &sorted);
                    return -1;
                }
                *e = *J2kCsListAt<J2kTilePartEntry>(image->tilePartIndex, u32(s[i].position) + k);
            }
        }
    }
    // The segments now follow each other in Ztlm order.
    u32 first = 0;
    // The copy above needed the old positions, so they are replaced only now. If Ztlm 1 with 3
    // entries came before Ztlm 0 with 2, their new positions are 2 and 0.
    for (u32 z = 0; z < 256; ++z)
        for (u32 i = 0; i < segs.count; ++i)
            if (s[i].index == z) {
                s[i].position = first;
                first += s[i].length;
            }
    J2kCsList& segments = image->tlmSegments;
    // An insertion sort puts the segment records in the same order as their entries; equal indices
    // are not swapped, which matches the copy.
    for (u32 i = 1; i < segments.count; ++i)
        for (u32 k = i; k > 0 && s[k - 1].index > s[k].index; --k) {
            J2kSegmentRef t = s[k];
            s[k] = s[k - 1];
            s[k - 1] = t;
        }
    J2kCsListRelease(&image->memory, &image->tilePartIndex);
    // The image takes over the new array here, so `sorted` must not be released.
    image->tilePartIndex = sorted;
    return 0;
}

i32 J2kReadPackedHeaders(J2kCsCursor* c, J2kImage* image, u32 length, u32 minimum,
                         J2kCsList* segments) {
    // `minimum` must be at least 3, or the payload length below would wrap.
    if (length < minimum) return -19;
    u32 index;
    if (i32 r = J2kCsReadU8(c, &index)) return r;
    // Only the payload's place is stored, not its bytes. It starts behind the index byte, so a
    // length of 10 leaves 7 payload bytes.
    return InsertByIndex(&image->memory, segments, J2kSegmentRef{c->position, length - 3, index});
}

i32 J2kReadCom(J2kCsCursor* c, J2kImage* image, u32 length, J2kCsList* comments) {
    // A length of exactly 4 is a comment without payload, which is still recorded, with length 0.
    if (length < 4) return -19;
    u32 rcom;
    if (i32 r = J2kCsReadU16(c, &rcom)) return r;
    // Registration values other than binary (0) and Latin-1 text (1) are passed over.
    if (rcom > 1 || !comments) return 0;
    auto* ref = static_cast<J2kSegmentRef*>(
        J2kCsListAppend(&image->memory, comments, sizeof(J2kSegmentRef)));
    if (!ref) return -1;
    *ref = J2kSegmentRef{c->position, length - 4, rcom};
    return 0;
}
