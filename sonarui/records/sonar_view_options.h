// The sonar chart windows' view options, DataStorage record 14 (one item per window
// instance; every window uses instance 0): zoom level, cursor and the zoom windows'
// offsets. Stored little-endian in 15 bytes: level i16, cursor mode u8, cursor row i16,
// cursor column i32, the offsets of levels 0, 1, 2 as i16. The pending scroll is not
// stored. A missing or short item reads as all zeros and is written back.
#pragma once

#include "kernel/types.h"
#include "lib/settings/packed_options.h"

inline constexpr u32 kSonarViewOptionsRecord = 14;
inline constexpr i32 kSonarViewOptionsBytes = 15;

// Zoom level L shows 1/2^L of the depth range; the depth axis of level L has
// 480 × 2^L rows, of which a zoom window shows 480.
inline constexpr i16 kMaxSonarZoomLevel = 2;
inline constexpr i32 kSonarZoomLevels = kMaxSonarZoomLevel + 1;
inline constexpr i32 kSonarReferenceRows = 480;

struct tSonarViewOptions {
    i16 zoomLevel = 0;
    u8 cursorMode = 0;
    i16 cursorRow = 0;
    i32 cursorColumn = 0;   // columns back from the newest column
    i32 pendingScroll = 0;  // not stored: columns the views still have to scroll
    i16 zoomOffset[kSonarZoomLevels] = {};
    bool operator==(const tSonarViewOptions&) const = default;
};

// The highest first row of level `level`'s zoom window: 480 × 2^level − 480.
constexpr i32 MaxSonarZoomOffset(i32 level) { return kSonarReferenceRows * ((1 << level) - 1); }

// Holds the level to 0..max and each level's offset to 0..MaxSonarZoomOffset: a stored
// record or a rescale may hold any value, and every user indexes by them.
void ClampSonarViewOptions(tSonarViewOptions& v);

void EncodeSonarViewOptions(const tSonarViewOptions& v, tPackedOptions& out);
// False when the content ends early (the fields reached are filled).
bool DecodeSonarViewOptions(tPackedOptions& in, tSonarViewOptions& v);

// Reads item `instance`, clamped; a missing or short item gives the defaults, written
// back.
void LoadSonarViewOptions(u16 instance, tSonarViewOptions* out);
// Writes item `instance`; the item is not saved to the flash image by this.
void SaveSonarViewOptions(u16 instance, const tSonarViewOptions& v);
