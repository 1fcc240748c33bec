// Framed box styles in the frame slots 6-9: sunken, raised, etched, flat, the five-pixel
// bevel and the double frame.
#include "graphics/boxes/box_styles.h"

namespace {

// The two-pixel 3-D frame: the outer and inner top-left lines in `outer` and `inner`, the
// outer and inner bottom-right lines in `outerEnd` and `innerEnd`; then the face.
void PaintDeepFrame(tBoxPainter& p, u8 outer, u8 inner, u8 outerEnd, u8 innerEnd) {
    p.Row(p.y0, p.x0, p.x1, outer);
    p.Column(p.x0, p.y0 + 1, p.y1 - 1, outer);
    p.Row(p.y0 + 1, p.x0 + 1, p.x1 - 1, inner);
    p.Column(p.x0 + 1, p.y0 + 2, p.y1 - 2, inner);
    // The end lines come after the top-left ones and run the full length, so they take the
    // top-right and bottom-left corners, which both groups cover.
    p.Column(p.x1, p.y0, p.y1, outerEnd);
    p.Row(p.y1, p.x0, p.x1, outerEnd);
    p.Column(p.x1 - 1, p.y0 + 1, p.y1 - 1, innerEnd);
    p.Row(p.y1 - 1, p.x0 + 1, p.x1 - 1, innerEnd);
}

void FillDeepFace(tBoxPainter& p, u8 value) {
    // On a box four rows high the frame uses every row: with y0 0 and y1 3 the face would run from
    // row 2 to row 1, which is empty.
    p.Fill(p.x0 + 2, p.y0 + 2, p.x1 - 2, p.y1 - 2, value);
}

// The face slot of the four styles of a family: 5, none, 11, 13 (sunken 4-7), or
// 5, 11, 13, none (raised 8-11).
constexpr i32 kNoFace = -1;

} // namespace

void PaintSunkenFrame(tBoxPainter& p, i32 style) {
    if (p.Height() < 4) return;
    PaintDeepFrame(p, p.Slot(9), p.Slot(7), p.Slot(6), p.Slot(8));
    constexpr i32 kFace[4] = {5, kNoFace, 11, 13};
    // The style must be 4 to 7, as PaintBoxStyle passes it, or the index leaves the table. Style 5
    // finds kNoFace and leaves the inside as it was.
    const i32 face = kFace[style - 4];
    if (face != kNoFace) FillDeepFace(p, p.Slot(u32(face)));
}

void PaintRaisedFrame(tBoxPainter& p, i32 style) {
    if (p.Height() < 4) return;
    // Slots 8 and 6 lie top-left here, where the sunken frame has them bottom-right.
    PaintDeepFrame(p, p.Slot(8), p.Slot(6), p.Slot(9), p.Slot(7));
    constexpr i32 kFace[4] = {5, 11, 13, kNoFace};
    const i32 face = kFace[style - 8];
    if (face != kNoFace) FillDeepFace(p, p.Slot(u32(face)));
}

void PaintEtchedFrame(tBoxPainter& p) {
    if (p.Height() < 4) return;
    const u8 light = p.Slot(7);
    p.Row(p.y0 + 1, p.x0 + 1, p.x1, light);
    p.Row(p.y1, p.x0 + 1, p.x1, light);
    p.Column(p.x0 + 1, p.y0 + 2, p.y1, light);
    p.Column(p.x1, p.y0 + 2, p.y1, light);
    // The dark outline is the light one moved a pixel up and left. Drawn second, it wins the two
    // pixels where they cross, (x1 - 1, y0 + 1) and (x0 + 1, y1 - 1). The inside is not filled.
    const u8 dark = p.Slot(8);
    p.Row(p.y0, p.x0, p.x1 - 1, dark);
    p.Row(p.y1 - 1, p.x0, p.x1 - 1, dark);
    p.Column(p.x0, p.y0 + 1, p.y1 - 2, dark);
    p.Column(p.x1 - 1, p.y0 + 1, p.y1 - 2, dark);
}

// 16-18: slot 7 top-left, slot 6 bottom-right; 19-21: slot 8 top-left (one short), slot
// 7 bottom-right. Faces 5, 11, 13.
void PaintFlatFrame(tBoxPainter& p, i32 style) {
    if (p.Height() < 2) return;
    if (style <= 18) {
        p.Row(p.y0, p.x0, p.x1, p.Slot(7));
        p.Column(p.x0, p.y0 + 1, p.y1 - 1, p.Slot(7));
        p.Column(p.x1, p.y0, p.y1, p.Slot(6));
        p.Row(p.y1, p.x0, p.x1, p.Slot(6));
    } else {
        p.Row(p.y0, p.x0, p.x1 - 1, p.Slot(8));
        p.Column(p.x0, p.y0, p.y1 - 1, p.Slot(8));
        // As in the other branch, the right and bottom lines own the top-right and bottom-left
        // corners.
        p.Column(p.x1, p.y0, p.y1, p.Slot(7));
        p.Row(p.y1, p.x0, p.x1, p.Slot(7));
    }
    constexpr u32 kFace[3] = {5, 11, 13};
    // Both groups share the table: style 20 gives 4 % 3 = 1, so slot 11.
    p.Fill(p.x0 + 1, p.y0 + 1, p.x1 - 1, p.y1 - 1, p.Slot(kFace[(style - 16) % 3]));
}

void PaintBevel(tBoxPainter& p) {
    // Five lines on each side need ten rows; at exactly ten the face is empty.
    if (p.Height() < 10) return;
    const i64 x0 = p.x0, y0 = p.y0, x1 = p.x1, y1 = p.y1;
    const u8 s9 = p.Slot(9);
    p.Row(y0, x0, x1, s9);
    p.Row(y0 + 2, x0 + 2, x1 - 2, s9);
    p.Row(y1 - 2, x0 + 2, x1 - 3, s9);
    p.Row(y1 - 4, x0 + 4, x1 - 5, s9);
    p.Column(x0, y0 + 1, y1, s9);
    p.Column(x0 + 2, y0 + 3, y1 - 2, s9);
    p.Column(x1 - 2, y0 + 2, y1 - 2, s9);
    p.Column(x1 - 4, y0 + 4, y1 - 4, s9);
    const u8 s7 = p.Slot(7);
    p.Row(y0 + 1, x0 + 1, x1 - 1, s7);
    p.Row(y1 - 3, x0 + 3, x1 - 4, s7);
    p.Column(x0 + 1, y0 + 2, y1 - 1, s7);
    p.Column(x1 - 3, y0 + 3, y1 - 3, s7);
    // Keep slots 8 and 6 after 9 and 7. In the two innermost rings the lines overlap at the
    // top-right and bottom-left corners, and the later top-left lines must win there. The two
    // outer rings avoid this by shortened lines.
    const u8 s8 = p.Slot(8);
    p.Row(y0 + 3, x0 + 3, x1 - 3, s8);
    p.Row(y1 - 1, x0 + 2, x1 - 2, s8);
    p.Column(x0 + 3, y0 + 4, y1 - 3, s8);
    p.Column(x1 - 1, y0 + 2, y1 - 1, s8);
    const u8 s6 = p.Slot(6);
    p.Row(y0 + 4, x0 + 4, x1 - 4, s6);
    p.Row(y1, x0 + 1, x1 - 1, s6);
    p.Column(x0 + 4, y0 + 5, y1 - 4, s6);
    p.Column(x1, y0 + 1, y1, s6);
    p.Fill(x0 + 5, y0 + 5, x1 - 5, y1 - 5, p.Slot(5));
}

void PaintDoubleFrame(tBoxPainter& p) {
    if (p.Height() < 4) return;
    for (i64 inset = 0; inset < 2; ++inset) {
        const u8 value = p.Slot(inset == 0 ? 7 : 6);
        // The second pass moves all four corners in by one, so the two rings share no pixel.
        const i64 x0 = p.x0 + inset, y0 = p.y0 + inset, x1 = p.x1 - inset, y1 = p.y1 - inset;
        p.Row(y0, x0, x1, value);
        p.Row(y1, x0, x1, value);
        p.Column(x0, y0, y1, value);
        p.Column(x1, y0, y1, value);
    }
    p.Fill(p.x0 + 2, p.y0 + 2, p.x1 - 2, p.y1 - 2, p.Slot(5));
}
