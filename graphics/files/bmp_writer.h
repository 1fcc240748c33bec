// Windows BMP files of a pixel buffer.
//
// 16 bits per pixel: u16 RGB555 pixels, rows top-down, written as a 24-bit BMP. 1, 2, 4
// and 8 bits per pixel: one byte per pixel (only its low bits count), rows top-down,
// written packed with the caller's colour table (4 bytes an entry, the first three kept).
// Other bit counts, sizes below 1, files of 2 GiB or more, a colour count of 0 or above
// 2^bits are refused before anything is opened.
#pragma once

#include "kernel/types.h"

// 1 when the whole file was written; 0 when nothing was (a file the write failed part-way
// through is removed again).
u32 WriteBmpFile(const char* fileName, const void* pixels, i32 width, i32 height, u32 bitsPerPixel,
                 u32 colorCount, const u8* colorTable);
