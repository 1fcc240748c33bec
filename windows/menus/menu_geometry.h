// The measures of menus: the rows' parts and the menu window's frame.
#pragma once

#include "kernel/types.h"

// A row: the title 33 pixels in from the left edge, the value part ending 8 pixels in from
// the right edge (24 for a sub-menu row, whose mark stands 8 pixels in), the value box
// 140 pixels wide and 20 high, the check box 22 square.
inline constexpr i32 kMenuTitleLeft = 33;
inline constexpr i32 kMenuEdgeGap = 8;
inline constexpr i32 kMenuValueWidth = 140;
inline constexpr i32 kMenuBoxHeight = 20;
inline constexpr i32 kMenuCheckSize = 22;
inline constexpr i32 kMenuMarkWidth = 7;
inline constexpr i32 kMenuMarkHeight = 11;
// The sub-menu mark (group 0).
inline constexpr i32 kImageSubMenuMark = 120;

// The menu window: rows 28 high, at most 10 shown (longer menus scroll), the help text
// below them, 360 wide, centred on the screen.
inline constexpr i32 kMenuItemHeight = 28;
inline constexpr i32 kMenuVisibleRows = 10;
inline constexpr i32 kMenuHelpHeight = 44;
inline constexpr i32 kMenuWindowWidth = 360;
inline constexpr i32 kMenuBorder = 2;
inline constexpr u32 kMaxMenuRows = 48;

struct tMenuRowBoxes {
    i32 titleLeft = 0;
    i32 valueRight = 0;
    i32 markLeft = 0;
    i32 centreY = 0;
};

constexpr tMenuRowBoxes MenuRowBoxes(i32 x, i32 y, i32 w, i32 h) {
    const i32 right = x + w - 1;
    return {x + kMenuTitleLeft, right - kMenuEdgeGap, right - kMenuEdgeGap - (kMenuMarkWidth - 1), y + h / 2};
}
