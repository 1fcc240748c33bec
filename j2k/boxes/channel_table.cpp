// The channel table: components and palette columns in output order, checked against
// the palette, the component mapping and the channel definitions.
#include "j2k/boxes/box_list.h"
#include "j2k/boxes/boxes.h"

namespace {

constexpr u32 kUnspecified = 65535;

u32 ColourChannels(const J2kBoxTables* tables) {
    switch (tables->colourCode) {
    case kJ2kColourSrgb:
    case kJ2kColourSycc:
    case kJ2kColourLab:
        return 3;
    case kJ2kColourCmyk:
        return 4;
    case kJ2kColourIcc:
        return tables->iccChannels;
    default:
        return 1;
    }
}

// Fills the channels from the mapping (with a palette) or the components (without).
i32 PlaceSources(const J2kBoxTables* tables, u32 components, J2kChannel* channels, u32 count) {
    if (tables->palette == nullptr) {
        for (u32 c = 0; c < count; ++c) {
            channels[c] = J2kChannel{c, c, c, 0, 0};
        }
        return 0;
    }
    for (u32 i = 0; i < count; ++i) {
        const J2kMappingEntry& entry = tables->mapping.entries[i];
        if (entry.component >= components) {
            return -60;
        }
        if (entry.type == 1) {
            if (entry.column >= tables->palette->columns) {
                return -61;
            }
            channels[i] = J2kChannel{kJ2kChannelFromPalette, entry.column, entry.component, 0, 0};
        } else if (entry.type == 0) {
            channels[i] = J2kChannel{entry.component, i, entry.component, 0, 0};
        } else {
            return -61;
        }
    }
    return 0;
}

// Types and associations: colour channels first unless the definitions say otherwise; a
// definition of a missing channel is refused, one that repeats a channel dropped.
i32 ApplyDefinitions(const J2kBoxTables* tables, J2kChannel* channels, u32 count) {
    const u32 colours = ColourChannels(tables);
    for (u32 i = 0; i < count; ++i) {
        channels[i].type = i < colours ? 0 : kUnspecified;
        channels[i].association = i < colours ? i + 1 : kUnspecified;
    }
    for (u32 d = 0; d < tables->definitions.count; ++d) {
        const J2kChannelDefinition& definition = tables->definitions.entries[d];
        if (definition.channel >= count) {
            return -63;
        }
        bool repeated = false;
        for (u32 e = 0; e < d; ++e) {
            repeated = repeated || tables->definitions.entries[e].channel == definition.channel;
        }
        if (!repeated) {
            channels[definition.channel].type = definition.type;
            channels[definition.channel].association = definition.association;
        }
    }
    return 0;
}

} // namespace

i32 J2kBoxBuildChannels(J2kBoxTables* tables, const J2kBoxIo* io, u32 components) {
    J2kBoxListRelease(&tables->channels, io);
    if (tables->palette == nullptr ? tables->hasMapping != 0 : tables->hasMapping == 0) {
        return -59;
    }
    const u32 count = tables->palette == nullptr ? components : tables->mapping.count;
    if (count == 0) {
        return -59;
    }
    auto* channels = static_cast<J2kChannel*>(J2kBoxAllocate(io, count, sizeof(J2kChannel)));
    if (channels == nullptr) {
        return -1;
    }
    i32 result = PlaceSources(tables, components, channels, count);
    if (result == 0) {
        result = ApplyDefinitions(tables, channels, count);
    }
    // With a palette, colour comes through the palette's columns.
    for (u32 i = 0; result == 0 && tables->palette != nullptr && i < count; ++i) {
        if (channels[i].type == 0 && channels[i].source != kJ2kChannelFromPalette) {
            result = -62;
        }
    }
    if (result != 0) {
        J2kBoxRelease(io, channels);
        return result;
    }
    tables->channels = J2kBoxList<J2kChannel>{channels, count, count};
    return 0;
}
