/*
 * Cuts a reconstructed row to the region, then for each channel the component feeds packs the
 * samples, through a palette column if the channel has one, and calls the pixel call-back once.
 * The channels share one packed buffer, so the call-back must use or copy the bytes before it
 * returns. J2kChannelPlaces fills the table that J2kDeliveredChannel reads, so it has to run
 * before the first row.
 */
#include "j2k/decode/row_delivery.h"

namespace {

// Keeps the low bytes of each sample's two's complement form: 0x1234 in two bytes gives 12 34
// big-endian and 34 12 otherwise, and -2 gives FF FE big-endian.
void Pack(u8* out, u32 bytes, bool bigEndian, const i32* samples, u32 count) {
    for (u32 i = 0; i < count; ++i) {
        u32 v = static_cast<u32>(samples[i]);
        u8* p = out + u64(i) * bytes;
        if (bytes == 1) {
            p[0] = static_cast<u8>(v);
        } else {
            for (u32 b = 0; b < bytes; ++b) {
                u32 shift = 8 * (bigEndian ? bytes - 1 - b : b);
                p[b] = static_cast<u8>(v >> shift);
            }
        }
    }
}

// Palette lookups of `count` indices.
void MapThroughPalette(const J2kPaletteColumn& column, u32 entries, const i32* indices, i32* out,
                       u32 count) {
    for (u32 i = 0; i < count; ++i) {
        i32 index = indices[i];
        // The sign is tested before the cast, which would turn -1 into a huge index and pick the
        // last entry instead of the first. The caller has ruled out entries being 0, so entries -
        // 1 cannot wrap.
        u32 entry = index < 0                            ? 0
                    : static_cast<u32>(index) >= entries ? entries - 1
                                                         : static_cast<u32>(index);
        u32 value = column.values[entry];
        // With depth 8, 0xF0 has bit 7 set and becomes 0xFFFFFFF0, which is -16. Depth 32 is
        // excluded because a shift by 32 is undefined.
        if (column.isSigned != 0 && column.depth < 32 && (value >> (column.depth - 1) & 1u) != 0)
            value |= ~0u << column.depth; // sign-extend
        out[i] = static_cast<i32>(value);
    }
}

} // namespace

u32 J2kDeliveredBytes(u32 bits) {
    // There is no 3-byte form: 17 to 32 bits take 4. The 0 makes J2kDeliverRow skip the channel.
    return bits <= 8 ? 1 : bits <= 16 ? 2 : bits <= 32 ? 4 : 0;
}

u32 J2kDeliveredChannel(const J2kRowSink& sink, u32 index) {
    return sink.places != nullptr ? sink.places[index] : index;
}

void J2kChannelPlaces(const J2kChannelDefinition* definitions, u32 definitionCount, u32 count,
                      u32* places, u32* scratch) {
    // places[i]: where table entry i is now; holder[k]: the entry at place k. A definition
    // names an entry by its table place; the entry is followed wherever swaps took it.
    u32* holder = scratch;
    // The two arrays start as the identity and stay inverses of each other: holder[places[i]] is i
    // after every swap.
    for (u32 k = 0; k < count; ++k)
        holder[k] = places[k] = k;
    for (u32 d = 0; d < definitionCount; ++d) {
        const u32 channel = definitions[d].channel;
        const u32 association = definitions[d].association;
        if (channel >= count || association == 0 || association == 65535 ||
            association - 1 >= count)
            continue;
        // For three channels with associations 3, 2, 1, the first definition swaps entries 0 and
        // 2, giving places 2, 1, 0. The other two then find their entry already in place.
        const u32 from = places[channel], to = association - 1;
        if (from == to) continue;
        const u32 moved = holder[from], displaced = holder[to];
        holder[to] = moved;
        holder[from] = displaced;
        places[moved] = to;
        places[displaced] = from;
    }
}

void J2kDeliverRow(const J2kRowSink& sink, u32 component, u32 bits, const i32* samples, u32 x,
                   u32 y, u32 count, const J2kRowRegion& region) {
    if (sink.pixel == nullptr || y < region.y0 || y >= region.y1) return;
    // The sum is taken in 64 bits so that x + count cannot wrap. A row of 50 samples at x 100 with
    // a region of 120 to 140 gives first 120, end 140 and n 20, read from samples + 20.
    u64 first = x > region.x0 ? x : region.x0;
    u64 end = u64(x) + count < region.x1 ? u64(x) + count : region.x1;
    if (first >= end) return;
    const i32* from = samples + (first - x);
    u32 n = static_cast<u32>(end - first);
    // The search goes through the whole table, since one component can feed several channels, such
    // as the columns of a palette.
    for (u32 i = 0; i < sink.channelCount; ++i) {
        const J2kChannel& channel = sink.channels[i];
        if (channel.component != component) continue;
        u32 depth = bits;
        if (channel.source == kJ2kChannelFromPalette) {
            if (sink.palette == nullptr || channel.index >= sink.palette->columns ||
                sink.palette->entries == 0)
                continue;
            const J2kPaletteColumn& column = sink.palette->column[channel.index];
            depth = column.depth;
            u32 bytes = J2kDeliveredBytes(depth);
            if (bytes == 0) continue;
            // Mapping goes through a small stack buffer, 64 samples at a time: 150 samples take
            // steps of 64, 64 and 22. Each step is packed right behind the last, so the call-back
            // still gets one unbroken row.
            for (u32 done = 0; done < n;) {
                i32 mapped[64];
                u32 step = n - done < 64 ? n - done : 64;
                MapThroughPalette(column, sink.palette->entries, from + done, mapped, step);
                Pack(sink.packed + u64(done) * bytes, bytes, sink.bigEndian != 0, mapped, step);
                done += step;
            }
        } else {
            u32 bytes = J2kDeliveredBytes(depth);
            if (bytes == 0) continue;
            Pack(sink.packed, bytes, sink.bigEndian != 0, from, n);
        }
        sink.pixel(sink.packed, static_cast<i32>(J2kDeliveredChannel(sink, i)),
                   static_cast<i32>(y - region.y0), static_cast<i32>(first - region.x0),
                   static_cast<i32>(n), sink.context);
    }
}
