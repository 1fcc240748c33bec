// What the drop-down controls draw with: the box styles, the group-0 images of the arrow
// button and every colour id the drawing names (each has a row in the colour-id
// registry, graphics/colors/color_registry.inc).
#pragma once

#include "graphics/colors/color_ids.h"
#include "kernel/types.h"

// Box styles.
inline constexpr i32 kDropBoxFill = 2;           // the picker's current cell (slot 11)
inline constexpr i32 kDropBoxFocusOutline = 15;  // two outlines in slot 0
inline constexpr i32 kDropBoxDoubleFrame = 26;   // the open list and the open grid
inline constexpr i32 kDropBoxClosed = 29;        // title-bar face without the right column
inline constexpr i32 kDropBoxButton = 30;        // title-bar face without the left column
inline constexpr i32 kDropBoxOpen = 31;          // panel face
inline constexpr i32 kDropBoxDotScreen = 37;     // the focus dot screen in slot 0

// Group-0 images of the arrow button: closed, and open (edit mode).
inline constexpr i32 kDropImageGroup = 0;
inline constexpr i32 kDropArrowClosed = 301;
inline constexpr i32 kDropArrowOpen = 15;

// The width of the arrow button, its left edge being the separator line.
inline constexpr i32 kDropButtonWidth = 18;

// Colour ids.
inline constexpr u32 kDropFace = kColorListBack;                 // slot 5 under the box
inline constexpr u32 kDropValueFace = kColorWindowBack;          // slot 5 while the value draws
inline constexpr u32 kDropFocus = kColorFocus;                   // focus frame and dot screens
inline constexpr u32 kDropCaptionFocused = kColorValueTextFocused;
inline constexpr u32 kDropCaption = kColorValueText;
inline constexpr u32 kDropValueFocused = kColorValueTextFocused;
inline constexpr u32 kDropValue = kColorValueText;
// The old value in a focused open box: the image id of "colour slot 0", a near-black
// grey in every scheme.
inline constexpr u32 kDropValueEditing = kColorImageSlot0;
inline constexpr u32 kDropSeparatorTop = kColorDropSeparatorTop;
inline constexpr u32 kDropSeparatorBottom = kColorDropSeparatorBottom;
inline constexpr u32 kDropOpenEdgeTop = kColorDropOpenEdgeTop;
inline constexpr u32 kDropOpenEdgeBottom = kColorDropOpenEdgeBottom;
inline constexpr u32 kDropOpenSeparatorTop = kColorDropOpenSeparatorTop;
inline constexpr u32 kDropOpenSeparatorBottom = kColorDropOpenSeparatorBottom;
// The open box's rounded upper corners, as the framed panel's: (x, y) pixel pairs from
// the upper left, each in its colour id.
struct tDropCornerPixel {
    bool right;  // counted from the right edge (else from valueLeft)
    i32 dx, dy;  // inward
    u32 colorId;
};
inline constexpr tDropCornerPixel kDropOpenCorners[8] = {
    {false, 0, 0, kColorPanelTopLeftOuter}, {false, 1, 0, kColorPanelTopLeftTop},
    {false, 0, 1, kColorPanelTopLeftSide},  {false, 1, 1, kColorPanelTopLeftInner},
    {true, 1, 0, kColorPanelTopRightTop},   {true, 0, 0, kColorPanelTopRightOuter},
    {true, 0, 1, kColorPanelTopRightSide},  {true, 1, 1, kColorPanelTopRightInner},
};

// Every colour id above and the ones the open grid's cursor uses, for the registry check.
inline constexpr u32 kDropColorIds[] = {
    kDropFace,         kDropValueFace,           kDropFocus,           kDropCaptionFocused,
    kDropCaption,      kDropValueFocused,        kDropValue,           kDropValueEditing,
    kDropSeparatorTop, kDropSeparatorBottom,     kDropOpenEdgeTop,     kDropOpenEdgeBottom,
    kDropOpenSeparatorTop, kDropOpenSeparatorBottom,
    kColorPanelTopLeftOuter, kColorPanelTopLeftTop, kColorPanelTopLeftSide, kColorPanelTopLeftInner,
    kColorPanelTopRightTop, kColorPanelTopRightOuter, kColorPanelTopRightSide, kColorPanelTopRightInner,
};
inline constexpr i32 kDropImages[] = {kDropArrowClosed, kDropArrowOpen};
