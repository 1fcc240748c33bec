// The display test's stripe image: 32 x 32 pixels of diagonal stripes, 8 dark pixels and
// 24 light ones in every row, each row one pixel further than the row above. It is
// stored as an image of the graphics server and tiled over the screen.
#pragma once

#include "kernel/types.h"

inline constexpr i32 kStripeImageSize = 32;
// Where the image is stored: group 0, index 281.
inline constexpr i32 kStripeImageGroup = 0;
inline constexpr i32 kStripeImageIndex = 281;
// The two palette indices of the image: dark where a row's bit is set, light elsewhere.
inline constexpr u8 kStripeDark = 0;
inline constexpr u8 kStripeLight = 15;

// The dark columns of row k (0..31): 0xFF rotated right by k bits.
u32 StripeRowBits(i32 k);
// The pixel of row r, column c of the image drawn with `offset` (the rows move up by one
// per unit of offset; any offset, negative too).
u8 StripePixel(i32 row, i32 column, i32 offset);
// Builds the image with `offset` and stores it (tInterfaceGraphics::SetImage). False when
// the heap could not hold it or the store refused it.
bool StoreStripeImage(i32 offset);
