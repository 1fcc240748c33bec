// Tool tips: a word-wrapped text in a framed box beside an anchor rectangle (a control or
// a menu item), kept inside the canvas. The box is drawn in the tool-tip colours (outline
// and text colour id 12, face colour id 11, box style 22); afterwards colour slot 1 holds
// colour id 7 and slot 5 colour id 6, and the clip rectangle and the font are as they
// were before the tip.
//
// Anchors come as packed pairs of i16 values, the low half first: left and right in one
// u32, top and bottom in the other.
#pragma once

#include "kernel/types.h"
#include "lib/math/geometry_rect.h"

class tGraphicStream;
class tString;

constexpr u32 PackPair(i16 low, i16 high) { return u32(u16(low)) | (u32(u16(high)) << 16); }

// The tip in font `fontId` for the anchor: the box starts right of the anchor (moved left
// to end at the canvas's last column when it would pass it) and ends above it (below it
// when there is no room above). True when drawn or when the text is empty; false for an
// anchor outside 0 <= left <= right < 480, 0 <= top <= bottom, a stream without a canvas,
// a font that cannot wrap the text, or a box that does not fit.
bool DrawToolTip(tGraphicStream& stream, const tString& text, u32 anchorX, u32 anchorY, i32 fontId);

// The same in font 7; *topLeft (when given) receives the box's top-left corner, (0, 0)
// when no box was drawn.
bool DrawToolTipAt(tGraphicStream& stream, const tString& text, u32 anchorX, u32 anchorY, tIntPoint* topLeft);

// A tip in font 7 centred horizontally on x with its top at y (position packed x low, y
// high). The box's left is clamped to 0; a box passing the right edge moves left to end at
// the last column, one passing the bottom moves up to end at the last row. False for a
// position outside the canvas, or a box wider or taller than the canvas.
bool DrawToolTipCentred(tGraphicStream& stream, const tString& text, u32 position);
