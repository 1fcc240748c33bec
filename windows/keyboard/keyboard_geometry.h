// Where the keyboard's parts stand, relative to the window's top-left corner.
#pragma once

#include "kernel/types.h"

namespace keyboard_geometry {
inline constexpr i32 kWidth = 470;
inline constexpr i32 kHeight = 440;
inline constexpr i32 kInset = 10;
inline constexpr i32 kEntryTop = 33;
inline constexpr i32 kEntryHeight = 28;
inline constexpr i32 kGridTop = 71;
inline constexpr i32 kCellWidth = 45;
inline constexpr i32 kCellHeight = 34;
inline constexpr i32 kKeyWidth = 43;
inline constexpr i32 kKeyHeight = 32;
// Two rows of command keys below the grid, ten cells wide each.
inline constexpr i32 kCommandTop = kGridTop + 5 * kCellHeight + 6;
inline constexpr i32 kHelpTop = kCommandTop + 2 * kCellHeight + 4;
inline constexpr i32 kHelpHeight = kHeight - kHelpTop - kInset;
} // namespace keyboard_geometry
