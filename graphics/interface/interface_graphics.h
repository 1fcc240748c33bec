// tInterfaceGraphics: the Graphics package's call interface (package id 9), built on the
// caller's stack. Each operation takes its arguments by pointer, calls the graphics server
// directly under the server lock and returns 0 when done, non-zero otherwise, zeroing its
// outputs on failure.
#pragma once

#include "graphics/graphics_placeholder.h"
#include "graphics/server/graphics_server.h"
#include "kernel/package.h"

class tInterfaceGraphics : public tPackage {
public:
    tInterfaceGraphics() : tPackage(kGraphicsPackageId) {}

    // Palette, schemes, backlight, display options, inversion
    // -------------------------------------------------------------------------------
    // Display option record 1: the defaults, overwritten by the stored record; when there
    // is none or it is cut short, the record as it then stands is written back.
    u32 GetDisplayOptions(tDisplayOptions* record);
    // Writes record 1 and applies it to the display (the flag word is the callers' and
    // changes nothing here).
    u32 SetDisplayOptions(const tDisplayOptions* record, const u32* applyFlag);
    // Writes record 2 and copies it into the user scheme.
    u32 SetDisplayBytes(const tDisplayBytes* record);
    // Record 2, or an empty record (written back) when there is none or it is cut short.
    u32 GetDisplayBytes(tDisplayBytes* record);
    u32 GetSchemeColor(const u32* colorId, u8* index);
    u32 SetPaletteEntry(const u32* index, const u8* red, const u8* green, const u8* blue);
    u32 GetPaletteEntry(const u32* index, u8* red, u8* green, u8* blue);
    u32 SetPaletteBank(const i32* bank);
    u32 GetPaletteBank(i32* value);
    u32 SetBacklight(const u8* on);
    u32 GetBacklight(u8* on);
    u32 ToggleBacklight();
    // The display inversion flag (the server's second flag byte): while set the screen
    // shows grey g as 15 - g.
    u32 SetInvert(const u8* on);
    u32 ToggleInvert();
    u32 GetInvert(u8* on);
    u32 GetSpareFlag(u8* flag) { return GetInvert(flag); }
    // -------------------------------------------------------------------------------
};
