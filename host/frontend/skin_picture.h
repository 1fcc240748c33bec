// The picture the skin window shows: the skin, the pressed keys' pictures over it and the
// unit's screen in its opening. Shared by the SDL window and the headless screenshots.
#pragma once

#include "host/frontend/front_end_core.h"
#include "host/frontend/skin_keys.h"
#include "host/display/screen_buffer.h"
#include "kernel/types.h"

#include <vector>

class tSkinPicture {
public:
    // Decodes the embedded pictures. False when they are missing or not 967 x 777.
    bool Load();

    // Whole skin into dst (0xAARRGGBB, pitch in words): the skin, each pressed key's
    // picture and the screen.
    void Compose(const bool pressed[kSkinKeyCount], const tLcdPicture& lcd, u32* dst, int pitch) const;
    // The window's popups over a composed skin: the right-click menu (its row under the
    // pointer highlighted) and the key help.
    void ComposeOverlays(const tFrontEndCore& core, u32* dst, int pitch) const;
    // Only the screen's opening (after a flush or a palette change).
    static void ComposeLcd(const tLcdPicture& lcd, u32* dst, int pitch);
    // The same as packed RGB.
    void ComposeRgb(const bool pressed[kSkinKeyCount], const tLcdPicture& lcd, std::vector<u8>& rgb) const;
    // The same as packed RGBA with the outside transparent (alpha 0, black), every other
    // pixel opaque: a screenshot that looks like the unit (the skin shot).
    void ComposeRgba(const bool pressed[kSkinKeyCount], const tLcdPicture& lcd, std::vector<u8>& rgba) const;

    // True for the skin's outside: magenta with green at most 16. The screen's opening is
    // never outside.
    bool IsOutside(int x, int y) const;

    // The window's shape, one byte a pixel of the skin (non-zero: shown): everything but
    // the outside, and the popups open over the skin (they may reach into the outside).
    void ShapeMask(const tFrontEndCore& core, std::vector<u8>& mask) const;

private:
    void FindOutside();

    std::vector<u32> up_, down_, menu_, help_;
    std::vector<u8> outside_; // one byte a skin pixel, non-zero outside; empty without a picture
};
