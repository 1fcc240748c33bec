// Rotated triangles: the turn about the origin, the fill rows and the outlines.
#include "box_fixture.h"
#include "tests/support/golden.h"

namespace {

class Triangles : public BoxTest {};

TEST_F(Triangles, StylesTurnsAndClip) {
    std::unique_ptr<tCanvas> canvas(MakeCanvas(64, 32));
    PrepareCanvas(*canvas); // slot 0 = 15 (edges), slot 5 = 6 (fill)
    const i16 none[2] = {0, 0};
    // Styles 0..5 side by side, unturned: corners (x, 2), (x + 8, 2), (x + 4, 12).
    for (i32 style = 0; style <= 5; ++style) {
        const i16 x = i16(1 + style * 10);
        const i16 points[6] = {x, 2, i16(x + 8), 2, i16(x + 4), 12};
        canvas->DrawRotatedTriangle(points, style, 0, 0, none);
    }
    // Turned by 90 degrees at scale 1 about (10, 16): (10, 0) goes to (10, 26).
    const i16 arm[6] = {0, 0, 10, 0, 0, 6};
    const i16 origin[2] = {10, 16};
    canvas->DrawRotatedTriangle(arm, 0, 90, 1, origin);
    // Scale 2, no turn, about (30, 16), filled and outlined, across the clip's right edge.
    canvas->SetClipRect(0, 0, 40, 31);
    const i16 big[6] = {0, 0, 8, 3, 2, 7};
    const i16 origin2[2] = {30, 16};
    canvas->DrawRotatedTriangle(big, 4, 0, 2, origin2);

    const u8 edge = kBoxSlots[0], fill = kBoxSlots[5];
    EXPECT_EQ(canvas->GetPixel(1, 2), edge);   // style 0: outline only
    EXPECT_EQ(canvas->GetPixel(5, 5), 0);
    EXPECT_EQ(canvas->GetPixel(5, 12), edge);
    EXPECT_EQ(canvas->GetPixel(12, 3), edge);  // style 1: the pixel below a flat edge
    EXPECT_EQ(canvas->GetPixel(25, 5), fill);  // style 2: fill only
    EXPECT_EQ(canvas->GetPixel(21, 2), fill);
    EXPECT_EQ(canvas->GetPixel(35, 5), fill);  // style 3: fill and outline
    EXPECT_EQ(canvas->GetPixel(31, 2), edge);
    EXPECT_EQ(canvas->GetPixel(45, 5), fill);  // style 4
    EXPECT_EQ(canvas->GetPixel(51, 2), 0);     // style 5: nothing
    EXPECT_EQ(canvas->GetPixel(55, 5), 0);
    EXPECT_EQ(canvas->GetPixel(10, 16), edge); // the turned arm: (0, 0) at the origin
    EXPECT_EQ(canvas->GetPixel(10, 26), edge); // (10, 0) -> (10, 26)
    EXPECT_EQ(canvas->GetPixel(4, 16), edge);  // (0, 6) -> (4, 16)
    EXPECT_EQ(canvas->GetPixel(30, 16), edge); // scaled: (0, 0) -> (30, 16)
    EXPECT_EQ(canvas->GetPixel(34, 30), edge); // (2, 7) -> (34, 30)
    EXPECT_EQ(canvas->GetPixel(40, 19), edge); // (46, 22) cut at the clip: y 16 + 10 * 6 / 16
    EXPECT_EQ(canvas->GetPixel(40, 26), edge); // and on the way back: 30 + 6 * 8 / -12
    EXPECT_EQ(canvas->GetPixel(41, 22), 0);
    EXPECT_TRUE(MatchesGolden(*canvas, "box_triangles"));
}

TEST_F(Triangles, FillRowsRoundHalvesAwayFromZero) {
    std::unique_ptr<tCanvas> canvas(MakeCanvas(16, 8));
    PrepareCanvas(*canvas);
    const i16 none[2] = {0, 0};
    // Edges from (0, 0) to (3, 2) and (0, 0) to (0, 2): row 1 ends at 1.5 -> 2.
    const i16 points[6] = {0, 0, 3, 2, 0, 2};
    canvas->DrawRotatedTriangle(points, 2, 0, 0, none);
    EXPECT_EQ(canvas->GetPixel(2, 1), kBoxSlots[5]);
    EXPECT_EQ(canvas->GetPixel(3, 1), 0);
    EXPECT_EQ(canvas->GetPixel(3, 2), kBoxSlots[5]);
    EXPECT_EQ(canvas->GetPixel(1, 0), 0);
}

} // namespace
