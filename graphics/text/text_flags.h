// The flags of tCanvas::DrawText and DrawEditText: where the text goes relative to (x, y),
// and the effects drawn with it. Placement flags add up when several are given.
#pragma once

#include "kernel/types.h"

// Placement (width and height are the text block's extent, h the font's height):
inline constexpr u32 kTextCentre = 0x01;      // x -= width / 2; every line centred in the block
inline constexpr u32 kTextMiddle = 0x02;      // y -= height / 2
inline constexpr u32 kTextRight = 0x40;       // x += 1 - width: the block ends at x
inline constexpr u32 kTextBottom = 0x80;      // y += 1 - height: the block ends at y
inline constexpr u32 kTextSizeBottom = 0x100; // y += h - size - descent - height + 1
inline constexpr u32 kTextSizeMiddle = 0x200; // y -= (size + 2 descent - h + height) / 2
inline constexpr u32 kTextRaise = 0x800;      // y -= descent

// Colour: with kTextHighlight the glyphs take slot 10, 12 (with kTextHighlightB), 14 (with
// kTextShadow) or 15 (with both); DrawEditText's highlight is slot 13 with kTextHighlightB,
// else slot 11.
inline constexpr u32 kTextHighlight = 0x04;
inline constexpr u32 kTextHighlightB = 0x10;

// Effects: a shadow one pixel down and right (slot 4 under slot 3; not with
// kTextHighlight), a halo around the glyphs (slot 2; none while slot 2 holds 1), a box
// behind the text (style 22, or style 0 while slot 0 holds 1), word wrap at the clip
// rectangle's right edge.
inline constexpr u32 kTextShadow = 0x20;
inline constexpr u32 kTextHalo = 0x400;
inline constexpr u32 kTextBackground = 0x1000;
inline constexpr u32 kTextBackgroundB = 0x2000;
inline constexpr u32 kTextWrap = 0x4000;

// Colour slots of text.
inline constexpr u32 kSlotText = 1;
inline constexpr u32 kSlotTextHalo = 2;
inline constexpr u32 kSlotShadowText = 3;
inline constexpr u32 kSlotShadow = 4;
inline constexpr u32 kSlotHighlight = 10;
inline constexpr u32 kSlotHighlightB = 12;
inline constexpr u32 kSlotHighlightShadow = 14;
inline constexpr u32 kSlotHighlightBoth = 15;
inline constexpr u32 kSlotEditHighlight = 11;
inline constexpr u32 kSlotEditHighlightB = 13;
