// The gauge description: everything a dial gauge (controls/dial/dial.h) is drawn from.
//
// Three outside forms carry it: an XML file whose root element is "dialinfo"
// (gauge_xml_reader.h, gauge_xml_writer.h), a stream form (below) and the built-in
// presets (gauge_presets.h). Every field starts at 0 except kind 7, show ticks and
// show units, so a fresh record or one read from a kind-7 stream is always defined;
// ranges of 0..0 draw no scale.
#pragma once

#include "kernel/types.h"
#include "lib/text/string.h"

class tSerialize;

// The kind of a record that carries nothing beyond its kind in the stream form.
inline constexpr u16 kGaugeKindDefault = 7;
inline constexpr i32 kGaugeThresholdCount = 3;

// Upper limits of the range-limited fields (each also at least 0).
inline constexpr u32 kGaugeTickStyleLimit = 4;
inline constexpr u32 kGaugeNeedleDirectionLimit = 2;
inline constexpr u32 kGaugeNeedleTypeLimit = 1;
inline constexpr u32 kGaugeDialStyleLimit = 1;
inline constexpr u32 kGaugeTransparencyLimit = 100;
inline constexpr u32 kGaugeColorSchemeLimit = 1;
inline constexpr u32 kGaugeTextPlacementLimit = 3;

// Three threshold bands; band k is index k - 1.
struct tGaugeThresholds {
    u8 shown[kGaugeThresholdCount] = {};
    i32 minimum[kGaugeThresholdCount] = {};
    i32 maximum[kGaugeThresholdCount] = {};

    bool operator==(const tGaugeThresholds&) const = default;
};

struct tGaugePreset;

struct tGaugeDescription {
    tGaugeDescription() = default;
    // The preset's scale, needle, styles and thresholds under `kind`; both texts empty,
    // bezel, ticks and units shown, text placement 1 (below the centre).
    tGaugeDescription(u16 kind, const tGaugePreset& preset);

    tString imageName;
    u16 dialWidth = 0;
    u16 dialHeight = 0;
    i32 bezelThickness = 0;
    i32 minorTickRadius = 0;
    i32 majorTickRadius = 0;
    i32 needleLength = 0;
    u16 needleX = 0;
    u16 needleY = 0;
    u16 kind = kGaugeKindDefault;
    tString dialText;
    tString unitsText;
    i32 angleStart = 0;
    i32 angleEnd = 0;
    i32 valueMinimum = 0;
    i32 valueMaximum = 0;
    // Minor step and the step of the major (labelled) ticks.
    i32 tickSpacing = 0;
    i32 majorTickSpacing = 0;
    u8 showBezel = 0;
    u8 showTicks = 1;
    u8 showUnits = 1;
    i32 tickStyle = 0;       // 0 numbers; 1-4 letters (E/F, C/H, D/U, N/E/S/W)
    i32 needleDirection = 0; // 0 clockwise, else counter-clockwise
    i32 needleType = 0;      // 0 filled triangle, 1 line
    i32 dialStyle = 0;       // 0 needle, 1 digital
    i32 transparency = 0;    // 0..100; 1 or more: no inner face
    i32 colorScheme = 0;     // 0 or 1
    i32 textPlacement = 0;   // 0 above, 1 below, 2 right, 3 left of the centre
    tGaugeThresholds lower;
    tGaugeThresholds upper;

    bool operator==(const tGaugeDescription&) const = default;
};

// Stream form: the kind (2 bytes); nothing more for kind 7. Otherwise dial style,
// transparency, colour scheme and needle type (2 bytes each), the dial text, angle start
// and end, value minimum and maximum and both tick spacings (4 bytes each), tick style,
// needle direction and text placement (2 bytes each), show bezel and show units (a byte
// each), for the lower then the upper set each band's shown flag (a byte), minimum and
// maximum (4 bytes each), and last the image name.
tSerialize& operator<<(tSerialize& s, const tGaugeDescription& d);
// Reads into a default record: kind 7 gives the default record; a range-limited value
// outside its range, or one cut off by the end of the data, leaves the default.
tSerialize& operator>>(tSerialize& s, tGaugeDescription& d);
