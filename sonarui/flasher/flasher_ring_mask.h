// The echo ring's quarter mask and how its bytes pick the ring's samples.
//
// The mask covers one quarter of the ring, (r0 + 1) x (r0 + 1) bytes: row r and column i
// are the distances from the dial's centre down (or up) and across. A pixel whose squared
// distance lies within (r1 - 1)^2 .. r0^2 holds its angle from the vertical axis in 240ths
// of a quarter turn (0 on the axis, 240 on the horizontal), -(Atan2Deg8 * 960 / 2880) - 16
// taken modulo 256; every other byte is 255 (no ring there). Drawn mirrored into the four
// quarters (tGraphicStream::DrawString), each quarter maps a byte to the ring sample at that
// angle, the samples running clockwise from 12 o'clock: 961 samples, sample 0 and sample
// 960 meeting at the top.
#pragma once

#include "kernel/array.h"
#include "kernel/types.h"

inline constexpr i32 kFlasherRingSamples = 961;
inline constexpr u8 kFlasherMaskOutside = 255;

// The mask byte of the pixel i across and r down from the centre.
u8 FlasherMaskByte(i32 i, i32 r, i32 outer, i32 inner);
// The mask of a ring: (outer + 1)^2 bytes, row by row; false without memory (or without a
// ring: outer below 1). Its side is outer + 1.
bool BuildFlasherRingMask(tArray<u8>& mask, i32 outer, i32 inner);

// The ring sample a mask byte stands for in quarter q (0 up-right, 1 up-left, 2 down-left,
// 3 down-right, the mirroring's order).
i32 FlasherRingSampleOf(u32 quarter, u8 maskByte);
// The four quarters' maps from mask bytes to the coloured samples' palette indexes.
void FlasherQuarterMaps(const u8 coloured[kFlasherRingSamples], u8 maps[4][256]);
