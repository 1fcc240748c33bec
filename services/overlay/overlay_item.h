// tOverlayItem: one data read-out drawn over a page (depth, temperature, speed ...), with
// its source, size class, style, flags and its place in 480 x 480 screen units.
//
// Items are values: a copy carries every field, the read-out block's texts included. The
// read-out block is refilled before each draw and never stored.
#pragma once

#include "lib/settings/device_ident.h"
#include "services/data/data_value_format.h"

// overlayflags bits.
enum : u16 {
    kOverlayHideWhenAbsent = 0x0002, // option 1: not drawn while its value is absent
    kOverlayDefaultFlags = 0x0004,   // the flags of a blank item
    kOverlayOption8 = 0x0008,        // option 2
    kOverlayOppositeSide = 0x0040,   // layout places it on the other side of its neighbour
    kOverlayAlwaysDraw = 0x0100,     // drawn even when hidden by size or the absent rule
    kOverlayPresent = 0x0400,        // its source is present (the refresh pass keeps it)
    kOverlayDrawn = 0x1000,          // drawn in the current pass
};
// The bits that only mean something while the unit runs (not exported).
inline constexpr u16 kOverlayRunTimeFlags = kOverlayPresent | kOverlayDrawn;

// The size classes the user sees as "Hidden", "Small", "Medium", "Large".
enum : i32 { kOverlayHidden = 0, kOverlaySmall = 1, kOverlayMedium = 2, kOverlayLarge = 3 };

struct tOverlayItem {
    tDeviceDataIdent ident;
    i32 overlaysize = 0;
    i32 overlaystyle = 0;
    tDataValueText readout;
    u16 overlayflags = kOverlayDefaultFlags;
    i16 x = 0;
    i16 y = 0;
    i16 width = 0;
    i16 height = 0;
    u32 reserved = 0;

    tOverlayItem() = default;
    // From an identity: size and style, flags from the two options (0, 2, 8 or 10), and
    // the follow-any bit of the identity set or cleared.
    tOverlayItem(const tDeviceDataIdent& source, i32 size, i32 style, bool hideWhenAbsent, bool option8,
                 bool followAny);

    bool Has(u16 flag) const { return (overlayflags & flag) != 0; }
    void Set(u16 flag, bool on) { overlayflags = on ? u16(overlayflags | flag) : u16(overlayflags & ~flag); }
};
