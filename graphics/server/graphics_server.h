// The graphics server: the colour model of the unit's monochrome screen. A palette of 256
// entries maps a palette index to one of 16 grey levels; four colour schemes map the
// system's colour ids (0..224) to palette indices; the backlight and inversion flags; the
// display options applied to the front end's LCD palette; the total of bytes that living
// canvases charge against the canvas budget.
#pragma once

#include "kernel/server_mutex.h"
#include "kernel/types.h"

inline constexpr u32 kColorIdCount = 225;
inline constexpr u32 kSchemeCount = 4;
inline constexpr u32 kUserScheme = 3;

// Display option record 1: eight words (contrast, brightness, a third value, 0, colour
// scheme, 0, a seventh value, 0).
struct tDisplayOptions {
    u16 words[8];
};

// Display option record 2: the user scheme's palette indices by colour id.
struct tDisplayBytes {
    u16 count = 0;
    u8 bytes[256] = {};
};

class tGraphicsServer {
public:
    tGraphicsServer();

    // Back to the state at start (the global initializer and tests).
    void Reset();

    // The lock around every read and write of the server's data (and the canvas total,
    // the shared screen-canvas buffer and image reads).
    tServerMutex& Lock() { return lock_; }

    // Grey level (0..15) of a palette index in the current palette.
    u8 GreyOfIndex(u8 index);
    // Palette index of a colour id in the active scheme; 0 for an id of 225 or more.
    u32 GetSchemeColor(u32 colorId, u8* index);
    // Grey level of a colour id in the active scheme.
    u8 GreyOfColorId(u32 colorId);

    u32 SetPaletteEntry(u32 index, u8 red, u8 green, u8 blue);
    u32 GetPaletteEntry(u32 index, u8* red, u8* green, u8* blue);
    u32 SetPaletteBank(i32 bank);
    i32 GetPaletteBank(i32* value);

    u32 SetBacklight(u8 on);
    u8 GetBacklight(u8* on);
    u32 ToggleBacklight();

    // Display inversion: while set, the screen shows grey g as 15 - g.
    u32 SetInvert(u8 on);
    u8 GetInvert(u8* on);
    u32 ToggleInvert();

    void ApplyDisplayOptions(const tDisplayOptions& record);
    void SetUserScheme(const tDisplayBytes& record);
    u8 NearestPaletteIndex(u32 rgb);
    void MapRgbTable(const u32* rgb, u8* indices);

    u32 ActiveScheme();

    // Canvas budget: the total charged by living canvases (read and changed under Lock()).
    u32 CanvasBytes() const { return canvasBytes_; }
    void SetCanvasBytes(u32 bytes) { canvasBytes_ = bytes; }

private:
    u8 palette_[256];
    u8* currentPalette_;
    i16 brightness_ = 0;
    tServerMutex lock_;
    u8 backlight_ = 0;
    u8 inverted_ = 0;
    u32 canvasBytes_ = 0;
    u32 activeScheme_ = 0;
    i32 paletteBank_ = 0;
    u8 schemes_[kSchemeCount][kColorIdCount];
};

// The one graphics server of the unit.
tGraphicsServer& GraphicsServer();

// ((r + g + b) / 3) x 16 / 255, at most 15.
u8 RgbToGrey(u8 r, u8 g, u8 b);
