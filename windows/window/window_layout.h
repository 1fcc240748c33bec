// Layout helpers of dialog windows: the height of a dialog from its rows, the bottom
// button row, version texts, and the layout table BuildFrame builds a window from.
#pragma once

#include "kernel/types.h"
#include "lib/math/geometry_rect.h"
#include "lib/text/string.h"

// ---- Layout tables -----------------------------------------------------------------------
// A text in each language: texts[language] when the language is below count and the text
// is not null, else texts[0] (English).
struct tLayoutText {
    const char* const* texts = nullptr;
    u8 count = 0;
};

enum tLayoutKind : u8 {
    kLayoutFrame = 1,     // tFrame; flags bit 0: framed
    kLayoutLabel = 2,     // tLabel; flags: alignment
    kLayoutButton = 3,    // tButton
    kLayoutCheckBox = 4,  // tCheckBox; flags bit 0: box on the left
    kLayoutRadio = 5,     // tRadioButton (group)
    kLayoutSlider = 6,    // tSlider with its caption shown; flags bit 0: caption hidden
    kLayoutHelpText = 7,  // tHelpText
    kLayoutProgress = 8,  // tProgress; flags bit 0: framed
    kLayoutTextEdit = 9,  // tTextEdit with its caption (the row's text)
};

// One control: its kind, its rectangle relative to the window's top-left corner, its radio
// group (-1 none), its neighbours for Up, Down, Left and Right (control indices, 0xFFFF
// none), its text and the kind's flags. Row i becomes control i.
struct tLayoutRow {
    u8 kind = 0;
    i16 x = 0;
    i16 y = 0;
    u16 w = 0;
    u16 h = 0;
    i16 group = -1;
    u16 up = 0xFFFF;
    u16 down = 0xFFFF;
    u16 left = 0xFFFF;
    u16 right = 0xFFFF;
    tLayoutText text;
    u32 flags = 0;
};

// A window's layout: its title, its rows, whether the keys move the focus (a navigation
// table) and the control focused first (-1: the first one that takes the focus).
struct tLayoutTable {
    tLayoutText title;
    const tLayoutRow* rows = nullptr;
    u16 rowCount = 0;
    u8 navigation = 1;
    i16 focused = -1;
};

// The text of a language.
tString LayoutTextOf(const tLayoutText& text, u32 language);

// ---- Sizes -------------------------------------------------------------------------------
// The height of a dialog from the layout metrics: title row and margin; the button row and
// spacing with `buttonRow`; (wide row + spacing) per wide row; (control row + spacing) per
// control row; spacing x (groups - 2) (none below two groups); spacing x (groups - 1) with
// more than one group; spacing between wide and control rows when both exist; two margins.
// (1, 1, 5, 2) gives 281. Cut at 65535.
u16 LayoutHeight(u8 buttonRow, u32 wideRows, u32 controlRows, u32 groups);

// Button `index` of the bottom row of a width x height window: 0-1 in two columns of
// (width - 14) / 2, 2-4 in three of (width - 18) / 3; x = (column width + 4) x column + 5,
// from height - 48 to height - 5. False (and an empty rectangle) for another index or a
// window too small for the row.
bool GetButtonRowRect(i32 index, tRect& out, i32 width, i32 height);

// "a.b.c" in decimal.
tString FormatVersionText(u32 a, u32 b, u32 c);
