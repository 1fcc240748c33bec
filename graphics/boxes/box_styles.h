// The box styles of tCanvas::DrawBox, by family. Each draws one box with a painter
// (box_painter.h); DrawBox puts the drawing state back afterwards.
//
//   1, 27           nothing
//   0, 38 and up    filled with slot 5; 2 with slot 11; 3 with slot 13
//   4-7, 8-11       sunken and raised 3-D frames (slots 6-9), filled with 5, -, 11, 13
//   12              etched frame
//   13              the current image tiled from the top-left corner
//   14, 15, 22      one or two outlines in slot 0; 22 filled with slot 5 first
//   16-18, 19-21    flat 3-D frames filled with slot 5, 11, 13
//   23, 24          two-tone faces split top and bottom, left and right
//   25, 26          five-pixel bevel, double frame
//   28-30, 31-32    title bar, panel (colour-id gradients with frames)
//   33-36           colour-id frames: shaded corners, rules, cut corners
//   37              dot screen
#pragma once

#include "graphics/boxes/box_painter.h"

inline constexpr i32 kBoxStyleCount = 38; // 38 and above fill like style 0

void PaintBoxStyle(tBoxPainter& p, i32 style);

// box_frames.cpp
void PaintSunkenFrame(tBoxPainter& p, i32 style);   // 4-7
void PaintRaisedFrame(tBoxPainter& p, i32 style);   // 8-11
void PaintEtchedFrame(tBoxPainter& p);              // 12
void PaintFlatFrame(tBoxPainter& p, i32 style);     // 16-21
void PaintBevel(tBoxPainter& p);                    // 25
void PaintDoubleFrame(tBoxPainter& p);              // 26
// box_tiles.cpp
void PaintTiles(tBoxPainter& p);                    // 13
// box_outlines.cpp
void PaintOutline(tBoxPainter& p, bool twice);      // 14, 15
void PaintRule(tBoxPainter& p, bool both);          // 34, 35
void PaintCutCorners(tBoxPainter& p);               // 36
void PaintDotScreen(tBoxPainter& p);                // 37
// box_faces.cpp
void PaintTwoToneRows(tBoxPainter& p);              // 23
void PaintTwoToneColumns(tBoxPainter& p);           // 24
void PaintTitleBar(tBoxPainter& p, i32 style);      // 28-30
void PaintPanel(tBoxPainter& p, bool framed);       // 31, 32
void PaintShadedCornerFrame(tBoxPainter& p);        // 33
