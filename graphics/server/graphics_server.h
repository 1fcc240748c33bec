// The graphics server: the colour model of the unit's monochrome screen. A palette of 256
// entries maps a palette index to one of 16 grey levels; four colour schemes map the
// system's colour ids (0..224) to palette indices; the backlight and inversion flags; the
// display options applied to the front end's LCD palette; the total of bytes that living
// canvases charge against the canvas budget.
#pragma once

#include "graphics/colors/color_ids.h"
#include "kernel/server_mutex.h"
#include "kernel/types.h"

inline constexpr u32 kSchemeCount = 4;
inline constexpr u32 kUserScheme = 3;

// Display option record 1: eight words (contrast, brightness, a third value, 0, colour
// scheme, 0, a seventh value, 0).
struct tDisplayOptions {
    enum : u32 { kContrast = 0, kBrightness = 1, kThird = 2, kScheme = 4, kSeventh = 6 };
    u16 words[8];
};

// The defaults: contrast, brightness and the third value 10, scheme 0, the seventh 30.
tDisplayOptions DefaultDisplayOptions();

// Display option record 2: the user scheme's palette indices by colour id. A stored record
// holds at most 4096 bytes, its count word among them.
struct tDisplayBytes {
    static constexpr u32 kMaxBytes = 4094;
    u16 count = 0;
    u8 bytes[kMaxBytes] = {};
};

class tGraphicsServer {
public:
    tGraphicsServer();

    // Back to the state at start (the global initializer and tests), the process-wide
    // "last applied" words of the display options among it.
    void Reset();

    // The lock around every read and write of the server's data (and the canvas total,
    // the shared screen-canvas buffer and image reads).
    tServerMutex& Lock() { return lock_; }

    // Grey level (0..15) of a palette index in the current palette.
    u8 GreyOfIndex(u8 index);
    // The grey levels of all 256 entries of the current palette, copied in one go.
    void CopyPaletteLevels(u8 levels[256]);
    // Palette index of a colour id in the active scheme; 0 for an id of 225 or more.
    u32 GetSchemeColor(u32 colorId, u8* index);
    // Grey level of a colour id in the active scheme.
    u8 GreyOfColorId(u32 colorId);

    // Palette entries: the grey is red >> 4 (green and blue are not used); an entry reads
    // back as grey x 16 on all three. An index outside the palette changes nothing,
    // zeroes the outputs and gives 1.
    u32 SetPaletteEntry(u32 index, u8 red, u8 green, u8 blue);
    u32 GetPaletteEntry(u32 index, u8* red, u8* green, u8* blue);
    // Bank 0 is the only bank: 0 for it, 1 (and no change) for any other.
    u32 SetPaletteBank(i32 bank);
    // value := the bank when it is at least 0 and the value given is below 1, else 2;
    // returns the bank.
    i32 GetPaletteBank(i32* value);

    // The backlight flag, handed to the front end's LCD palette on every change.
    u32 SetBacklight(u8 on);
    u8 GetBacklight(u8* on);
    u32 ToggleBacklight();

    // Display inversion: while set, the screen shows grey g as 15 - g. Set and Toggle
    // hand the flag to the front end.
    u32 SetInvert(u8 on);
    u8 GetInvert(u8* on);
    u32 ToggleInvert();

    // Applies record 1: the scheme (re-rendering the images), the contrast when it
    // changed, the brightness, and the backlight on a later brightness change.
    void ApplyDisplayOptions(const tDisplayOptions& record);
    // Copies min(count, 225) bytes of record 2 into the user scheme (no re-render).
    void SetUserScheme(const tDisplayBytes& record);
    // The palette index 0..251 whose grey (x 16) lies nearest to the colour 0x00RRGGBB;
    // the first of equals wins.
    u8 NearestPaletteIndex(u32 rgb);
    void MapRgbTable(const u32* rgb, u8* indices); // 256 entries each

    u32 ActiveScheme();
    // The brightness last applied.
    i16 Brightness();
    // Palette index of a colour id in the given scheme (0 for ids or schemes outside).
    u8 SchemeIndex(u32 scheme, u32 colorId);

    // Called under the lock after the active scheme changed, so that the image groups
    // render their colour-id images again.
    using tSchemeChangedHook = void (*)(u32 scheme);
    void SetSchemeChangedHook(tSchemeChangedHook hook);

    // Canvas budget: the total charged by living canvases (read and changed under Lock()).
    u32 CanvasBytes() const { return canvasBytes_; }
    void SetCanvasBytes(u32 bytes) { canvasBytes_ = bytes; }

private:
    u32 SetBacklightLocked(u8 on);
    u32 SetInvertLocked(u8 on);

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
    tSchemeChangedHook schemeChanged_ = nullptr;
};

// The one graphics server of the unit.
tGraphicsServer& GraphicsServer();
// Whether the global server exists yet (unit tests of other packages may run without it).
bool GraphicsServerBuilt();
// The colour scheme the display applies now (2: night); 0 before the server is built.
u32 AppliedColourScheme();

// ((r + g + b) / 3) x 16 / 255, at most 15.
u8 RgbToGrey(u8 r, u8 g, u8 b);

// Process-wide words of the display options: the contrast and brightness last applied
// (65535 before the first apply), and the flag other subsystems keep that forces the next
// contrast to be applied even when unchanged.
u16 LastAppliedContrast();
u16 LastAppliedBrightness();
void SetDisplayForceFlag(u8 value);
u8 DisplayForceFlag();
