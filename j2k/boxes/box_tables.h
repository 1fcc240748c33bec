// What the box parser keeps per handle: the metadata box tables, colour specifications,
// resolution, palette, component mapping, channel definitions, reader requirements and
// the channel table built from them. The handle holds one J2kBoxTables; every block it
// points to comes from the handle's allocation call-back.
#pragma once

#include "kernel/types.h"

// Colour codes as reported (plus 1 each when a palette is present).
inline constexpr u32 kJ2kColourGrey = 10;
inline constexpr u32 kJ2kColourSrgb = 20;
inline constexpr u32 kJ2kColourSycc = 30;
inline constexpr u32 kJ2kColourIcc = 40;
inline constexpr u32 kJ2kColourCmyk = 50;
inline constexpr u32 kJ2kColourLab = 60;

struct J2kBoxSpan {
    u32 offset; // of the box header in the input
    u32 length; // whole box, header included
};

struct J2kUuidEntry {
    u32 offset;
    u32 length;
    u8 id[16];
};

struct J2kColourSpec {
    u32 code; // 10 .. 60, without the palette's + 1
    i32 precedence;
    u32 approximation;
    u32 profileLength; // ICC profile bytes (code 40)
    u8* profile;       // 2 x profileLength bytes: the profile, then room for a copy
    u32 labDefaults;   // 1 when a CIELab box carried no parameters
    u32 lab[7]; // RL, OL, RA, OA, RB, OB, IL as stored (OA, OB follow precisions when defaulted)
};

struct J2kPaletteColumn {
    u8 depth; // 1 .. 32
    u8 isSigned;
    u32* values; // one per entry
};

struct J2kPalette {
    u32 entries;
    u32 columns;
    J2kPaletteColumn* column;
};

struct J2kMappingEntry {
    u32 component;
    u32 type; // 0 direct, 1 through a palette column
    u32 column;
    u32 channel; // index of this entry
};

struct J2kChannelDefinition {
    u32 channel;
    u32 type;
    u32 association;
};

struct J2kStandardFeature {
    u32 feature;
    u64 mask;
};

struct J2kVendorFeature {
    u8 id[16];
    u64 mask;
};

struct J2kReaderRequirements {
    u32 maskLength;
    u64 fullyUnderstand;
    u64 decodeCompletely;
    u32 standardCount;
    J2kStandardFeature* standard;
    u32 vendorCount;
    J2kVendorFeature* vendor;
};

struct J2kResolutionRecord {
    u16 verticalNumerator;
    u16 verticalDenominator;
    i8 verticalExponent;
    u16 horizontalNumerator;
    u16 horizontalDenominator;
    i8 horizontalExponent;
};

inline constexpr u32 kJ2kChannelFromPalette = 65535;

// One output channel: a component (with its channel number) or a palette column.
struct J2kChannel {
    u32 source;    // component, or kJ2kChannelFromPalette
    u32 index;     // palette column, or channel number
    u32 component; // the component whose samples feed it (the index image for palette columns)
    u32 type; // channel definition type (0 colour, 1 opacity, 2 premultiplied, 65535 unspecified)
    u32 association;
};

template <typename T> struct J2kBoxList {
    T* entries;
    u32 count;
    u32 capacity;
};

struct J2kBoxTables {
    J2kBoxList<J2kBoxSpan> xml;
    J2kBoxList<J2kBoxSpan> jp2i;
    J2kBoxList<J2kUuidEntry> uuid;
    J2kBoxList<J2kBoxSpan> uinf;
    J2kBoxList<J2kColourSpec> colour;

    // The chosen colour specification (-1 while none) and what it sets.
    i32 chosenColour;
    i32 bestPrecedence;
    u32 colourCode;  // 10 .. 60 without the palette's + 1
    u32 iccChannels; // channels of the chosen ICC profile
    u32 iccRestricted;

    J2kPalette* palette;
    J2kBoxList<J2kMappingEntry> mapping;
    J2kBoxList<J2kChannelDefinition> definitions;
    u32 hasMapping;
    u32 hasDefinitions;
    J2kReaderRequirements* requirements;
    J2kResolutionRecord resolution[2]; // capture, display
    // The image header's HEIGHT and WIDTH (the first ihdr of jp2h), checked against SIZ.
    u32 hasImageHeader;
    u32 imageHeight, imageWidth;

    J2kBoxList<J2kChannel> channels;

    // Where the metadata scan goes on (behind the code-stream box), and whether it ran
    // to the end: the tables are then complete and closed.
    u64 scanPosition;
    u32 scanPending;
    u32 closed;

    // Caller-visible copy of the last uuid or uinf payload (released by the next query).
    u8* scratch;
};
