// The row copiers: one family that copies a w x h rectangle from a source plane into a
// destination plane, both addressed by pixel index (nibbles at 4 bpp, bytes at 8 bpp).
// The caller clips the rectangle into both planes; the copiers touch nothing outside it.
// Source and destination rows never overlap (the callers copy a canvas onto itself
// through a snapshot or a row buffer).
//
//   CopyPlain   same depth: whole bytes (8 bpp, or 4 bpp at equal nibble parity) or
//               nibble shifts (4 bpp at differing parities); between depths as MapDepth.
//   CopyMapped  any depths: each source value through a tValueMap (transparency,
//               colour replacement, palette), written in the destination's layout.
//
// Long copies call PreemptionPoint() between rows.
#pragma once

#include "graphics/blit/pixel_plane.h"
#include "graphics/blit/value_map.h"
#include "kernel/interrupt.h"
#include "kernel/types.h"

// Lets a waiting interrupt in (PreemptionPoint) after every few thousand pixels, so
// that narrow copies do not pay for it on every row.
class tPreemptionPacer {
public:
    void Row(u32 pixels) {
        work_ += pixels + kRowCost;
        if (work_ >= kWorkBetweenPoints) {
            work_ = 0;
            PreemptionPoint();
        }
    }

private:
    static constexpr u32 kRowCost = 32;
    static constexpr u32 kWorkBetweenPoints = 8192;
    u32 work_ = 0;
};

// Destination (dx, dy), source (sx, sy), size w x h, all inside their planes.
struct tCopyRect {
    i32 dx = 0;
    i32 dy = 0;
    i32 sx = 0;
    i32 sy = 0;
    i32 w = 0;
    i32 h = 0;
};

// `palette` serves 8 -> 4 copies (null: the low 4 bits).
void CopyPlain(const tPixelPlane& dst, const tPixelPlane& src, const tCopyRect& r,
               const tPaletteGreys* palette);
void CopyMapped(const tPixelPlane& dst, const tPixelPlane& src, const tCopyRect& r,
                const tValueMap& map);

// One row of w nibbles from nibble index sn of s to nibble index dn of d; the two rows
// do not overlap (copies within one row go through a row buffer).
void CopyNibbleRow(u8* d, u32 dn, const u8* s, u32 sn, u32 w);

// An inclusive rectangle of pixels (a clip rectangle, or a whole bitmap).
struct tPixelWindow {
    i64 left = 0;
    i64 top = 0;
    i64 right = -1;
    i64 bottom = -1;
};
inline tPixelWindow WholePlane(const tPixelPlane& p) {
    return {0, 0, i64(p.width) - 1, i64(p.height) - 1};
}

// Clips the copy of the w x h rectangle at (sx, sy) of a source to (x, y) so that the
// destination stays in `dst` and the source in `src`; what is cut on one side is cut on
// the other. False when nothing remains. 64-bit throughout: any i32 input is safe.
bool ClipCopy(i64 x, i64 y, i64 sx, i64 sy, i64 w, i64 h, const tPixelWindow& dst,
              const tPixelWindow& src, tCopyRect& out);

// The part of the w x h rectangle at (x, y) inside `window` (a window inside a plane):
// its position and size, and how far its corner lies from the rectangle's (which may
// exceed the i32 range). False when nothing remains.
struct tClippedArea {
    i32 x = 0;
    i32 y = 0;
    i32 w = 0;
    i32 h = 0;
    i64 offsetX = 0;
    i64 offsetY = 0;
};
bool ClipArea(i64 x, i64 y, i64 w, i64 h, const tPixelWindow& window, tClippedArea& out);

// Fills the w x h rectangle at (x, y), inside the plane, with value.
void FillPlaneRect(const tPixelPlane& p, i32 x, i32 y, i32 w, i32 h, u8 value);
