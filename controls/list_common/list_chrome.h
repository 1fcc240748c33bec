// What the list-like controls (list box, list view, tree view, view box) draw alike: the
// caption above the list with its focus box, the colour slots their rows are drawn in, and
// the two scroll bars with the corner between them.
#pragma once

#include "controls/base/enterable_control.h"
#include "controls/scroll_bar/scroll_bar.h"

// The caption at (left + 2, top + 2) with text flag 0x800. When the control is focused and
// captionFocusBox is set, a box from (left, top) to (right, captionBottom) behind it:
// style 2 in the plain focus look outside edit mode, else style 3, with the highlight
// flags to match; 0x20 when the control is not active. With `colourText` slot 1 takes
// colour id 9 on the style-2 box, else 7.
void DrawListCaption(tEnterableControl& control, u8 focusedLook, i32 captionBottom, bool colourText);

// Slots 3, 4, 14 and 15 for drawing rows (colour ids 19, 0, 20, 21), and back to the
// shadow colours the canvas keeps there otherwise (15, 16, 17, 18).
void SetListRowSlots(tGraphicStream& stream);
void RestoreListRowSlots(tGraphicStream& stream);

// The shown bars, each cut to its own rectangle, in the window face (slot 5 := colour id
// 6), and the corner between two shown bars filled (box style 0).
void DrawListScrollBars(tGraphicStream& stream, tScrollBar& vertical, tScrollBar& horizontal);
