/*
 * Resolves colours in two steps: the active scheme turns a colour id into a palette index, and the
 * current palette turns that index into a grey level. Reset fills both tables and runs from the
 * constructor. The accessors take the server lock for each call. BuildGraphicsServer has to run
 * before GraphicsServer is used.
 */
#include "graphics/server/graphics_server.h"

#include "graphics/graphics_globals.h"
#include "kernel/global_object.h"

#include "graphics/colors/color_registry.h"
#include "graphics/server/display_applied.h"

#include <cstring>

tGraphicsServer::tGraphicsServer() { Reset(); }

// The scheme-changed hook is not touched, so a registered one survives a reset.
void tGraphicsServer::Reset() {
    tServerLockGuard guard(lock_);
    // Indices 0-6 black, 7 light grey, 8 dark grey, 15 white, 16-31 a grey ramp.
    std::memset(palette_, 0, sizeof palette_);
    palette_[7] = 11;
    palette_[8] = 4;
    palette_[15] = 15;
    for (u32 g = 0; g < 16; ++g) palette_[16 + g] = u8(g);
    currentPalette_ = palette_;
    brightness_ = 0;
    backlight_ = 0;
    inverted_ = 0;
    canvasBytes_ = 0;
    activeScheme_ = 0;
    paletteBank_ = 0;
    std::memcpy(schemes_, kFixedSchemes.rows, sizeof kFixedSchemes.rows);
    // Until SetUserScheme supplies its own bytes, the user scheme shows the colours of scheme 0.
    std::memcpy(schemes_[kUserScheme], kFixedSchemes.rows[0], kColorIdCount);
    ResetDisplayApplied();
}

u8 tGraphicsServer::GreyOfIndex(u8 index) {
    tServerLockGuard guard(lock_);
    return currentPalette_[index];
}

void tGraphicsServer::CopyPaletteLevels(u8 levels[256]) {
    tServerLockGuard guard(lock_);
    // One guard covers the whole copy, so the levels can't mix two states of the palette.
    std::memcpy(levels, currentPalette_, 256);
}

u32 tGraphicsServer::GetSchemeColor(u32 colorId, u8* index) {
    tServerLockGuard guard(lock_);
    *index = colorId < kColorIdCount ? schemes_[activeScheme_][colorId] : 0;
    return 0;
}

u8 tGraphicsServer::GreyOfColorId(u32 colorId) {
    tServerLockGuard guard(lock_);
    // Both lookups happen under one guard, so the scheme and palette belong together. An unknown
    // id gets the grey of index 0.
    const u8 index = colorId < kColorIdCount ? schemes_[activeScheme_][colorId] : 0;
    return currentPalette_[index];
}

u32 tGraphicsServer::ActiveScheme() {
    tServerLockGuard guard(lock_);
    return activeScheme_;
}

i16 tGraphicsServer::Brightness() {
    tServerLockGuard guard(lock_);
    return brightness_;
}

u8 tGraphicsServer::SchemeIndex(u32 scheme, u32 colorId) {
    tServerLockGuard guard(lock_);
    return scheme < kSchemeCount && colorId < kColorIdCount ? schemes_[scheme][colorId] : 0;
}

// A null hook turns the notification off, as ApplyDisplayOptions tests it before calling.
void tGraphicsServer::SetSchemeChangedHook(tSchemeChangedHook hook) {
    tServerLockGuard guard(lock_);
    schemeChanged_ = hook;
}

namespace {
constinit tGlobal<tGraphicsServer> gGraphicsServer{"graphics server (tGraphicsServer)"};
} // namespace

void BuildGraphicsServer() { gGraphicsServer.Build(); }

tGraphicsServer& GraphicsServer() { return *gGraphicsServer; }
bool GraphicsServerBuilt() { return gGraphicsServer.IsBuilt(); }

// Asks whether the server is built first, so it can be called early.
u32 AppliedColourScheme() { return GraphicsServerBuilt() ? GraphicsServer().ActiveScheme() : 0; }
