// Text drawing: placement, line walking and clipping on the committed fonts.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "graphics/text/text_extent.h"
#include "graphics/text/text_flags.h"
#include "lib/text/string.h"
#include "text_draw_fixture.h"
#include "text_fixture.h"

namespace {

// "H" at (100, 100): its ink box is the glyph's box moved by the flags' offsets, computed
// here by hand from the block's width w (H's advance) and height h (the font's height).
TEST_F(TextDrawTest, PlacementFlagsMoveTheInkBoxOfH) {
    struct tCase {
        u32 flags;
        bool turned;
        i32 (*du)(i32 w, const tFont& f); // along the text
        i32 (*dv)(i32 w, const tFont& f); // across it
    };
    const tCase cases[] = {
        {0, false, [](i32, const tFont&) { return 0; }, [](i32, const tFont&) { return 0; }},
        {kTextCentre, false, [](i32 w, const tFont&) { return -(w / 2); }, [](i32, const tFont&) { return 0; }},
        {kTextMiddle, false, [](i32, const tFont&) { return 0; }, [](i32, const tFont& f) { return -(f.height / 2); }},
        {kTextRight, false, [](i32 w, const tFont&) { return 1 - w; }, [](i32, const tFont&) { return 0; }},
        {kTextBottom, false, [](i32, const tFont&) { return 0; }, [](i32, const tFont& f) { return 1 - f.height; }},
        {kTextSizeBottom, false, [](i32, const tFont&) { return 0; },
         [](i32, const tFont& f) { return 1 - f.size - f.descent; }},
        {kTextSizeMiddle, false, [](i32, const tFont&) { return 0; },
         [](i32, const tFont& f) { return -((f.size + 2 * f.descent) / 2); }},
        {kTextRaise, false, [](i32, const tFont&) { return 0; }, [](i32, const tFont& f) { return -i32(f.descent); }},
        {kTextCentre | kTextBottom, false, [](i32 w, const tFont&) { return -(w / 2); },
         [](i32, const tFont& f) { return 1 - f.height; }},
        {0, true, [](i32, const tFont&) { return 0; }, [](i32, const tFont&) { return 0; }},
        {kTextRight | kTextMiddle, true, [](i32 w, const tFont&) { return 1 - w; },
         [](i32, const tFont& f) { return -(f.height / 2); }},
    };
    for (i32 id : {5, 9, 18}) {
        const tFont& font = *FontTableEntry(id);
        const tGlyph& g = GlyphFor(font, u16('H'));
        for (const tCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "font " << id << " flags 0x" << std::hex << c.flags
                                            << (c.turned ? " turned" : ""));
            auto canvas = Canvas(240, 240, id);
            canvas->DrawText(100, 100, c.flags, c.turned ? 1 : 0, tString("H"));
            const i32 u = c.du(g.advance, font), v = c.dv(g.advance, font) + g.top;
            const tInkBox expected = c.turned
                                         ? tInkBox{100 + v, 100 - u - (g.width - 1), 100 + v + g.rows - 1, 100 - u}
                                         : tInkBox{100 + u, 100 + v, 100 + u + g.width - 1, 100 + v + g.rows - 1};
            EXPECT_EQ(InkBox(*canvas, 0), expected);
        }
    }
}

// 120 lines of different widths, centred: every line is centred in the block, and nothing
// is drawn below the clip rectangle.
TEST_F(TextDrawTest, ManyCentredLinesEachCentredAndCutAtTheClip) {
    const tFont& font = *FontTableEntry(5);
    const i32 step = 19 + 2 - 4;
    tString text;
    std::vector<i32> widths;
    for (i32 i = 0; i < 120; ++i) {
        if (i) text.Append(u16(10));
        tString line;
        for (i32 k = 0; k <= i % 9; ++k) line.Append(u16('H'));
        widths.push_back(WidthIn(&font, line));
        for (i32 k = 0; k < line.Length(); ++k) text.Append(line.CharAt(k));
    }
    const i32 block = *std::max_element(widths.begin(), widths.end());
    const tGlyph& h = GlyphFor(font, u16('H'));
    auto canvas = Canvas(200, 120 * step + 40, 5);
    canvas->DrawText(100, 10, kTextCentre, 0, text);
    for (i32 i = 0; i < 120; ++i) {
        const i32 top = 10 + i * step + h.top;
        const tInkBox box = InkBox(*canvas, 0, top, top + h.rows - 1);
        const i32 left = 100 - block / 2 + (block - widths[i]) / 2;
        ASSERT_EQ(box, (tInkBox{left, top, left + widths[i] - 1, top + h.rows - 1})) << "line " << i;
    }

    auto cut = Canvas(200, 120 * step + 40, 5);
    const i32 bottom = 10 + 100 * step + 5;
    cut->SetClipRect(0, 0, 199, bottom);
    cut->DrawText(100, 10, kTextCentre | kTextHalo | kTextBackground, 0, text);
    EXPECT_EQ(InkBox(*cut, 0).bottom, bottom);
    EXPECT_TRUE(InkBox(*cut, 0, bottom + 1).Empty());
}

struct tPosition {
    i32 x, y;
};

// Every operation, every effect, at positions on and beyond the clip rectangle's edges and
// at the ends of the coordinate range: pixels outside the clip keep their value.
TEST_F(TextDrawTest, NothingIsDrawnOutsideTheClipRectangle) {
    const tClipRect clips[] = {{0, 0, 159, 99}, {10, 10, 30, 20}, {70, 0, 71, 99},
                               {159, 99, 159, 99}, {0, 40, 159, 41}, {5, 60, 150, 97}};
    const u32 flagSets[] = {0,
                            kTextHalo | kTextShadow | kTextBackground,
                            kTextCentre | kTextMiddle | kTextHalo,
                            kTextRight | kTextBottom | kTextBackgroundB | kTextWrap,
                            kTextSizeBottom | kTextSizeMiddle | kTextRaise | kTextHighlight | kTextHalo,
                            kTextWrap | kTextCentre | kTextShadow};
    const tString text("Wide HHH \xC3\x89\xE0\xB8\x81\xE0\xB8\xB4 \xE0\xB8\x99\xE0\xB9\x89\xE0\xB8\xB3\nsecond line of words\n\n");
    i64 drawn[5] = {};
    for (bool bpp8 : {false, true}) {
        for (const tClipRect& clip : clips) {
            const tPosition positions[] = {{clip.left, clip.top},       {clip.right, clip.bottom},
                                           {clip.left - 7, clip.top - 9}, {clip.right - 3, clip.top + 2},
                                           {INT_MIN, INT_MIN},          {INT_MAX, INT_MAX},
                                           {INT_MAX - 3, 50},           {60, INT_MIN + 2}};
            for (const tPosition& p : positions) {
                for (u32 flags : flagSets) {
                    for (i32 op = 0; op < 5; ++op) {
                        auto canvas = Canvas(160, 100, op == 4 ? 18 : 9, 0, 9, bpp8);
                        canvas->SetClipRect(clip.left, clip.top, clip.right, clip.bottom);
                        switch (op) {
                        case 0: canvas->DrawText(p.x, p.y, flags, 0, text); break;
                        case 1: canvas->DrawText(p.x, p.y, flags, 1, text); break;
                        case 2: canvas->DrawTextWrapped(p.x, p.y, text); break;
                        case 3: canvas->DrawEditText(p.x, p.y, 2, 9, text, flags, 30, 40, tCanvas::kEditRange); break;
                        case 4: canvas->DrawEditText(p.x, p.y, 3, 3, text, flags, 6, 6, tCanvas::kEditCaret); break;
                        }
                        for (i32 y = 0; y < 100; ++y)
                            for (i32 x = 0; x < 160; ++x) {
                                if (clip.Contains(x, y)) {
                                    drawn[op] += canvas->GetPixel(x, y) != 0;
                                    continue;
                                }
                                ASSERT_EQ(canvas->GetPixel(x, y), 0)
                                    << "op " << op << " at " << x << "," << y << " from " << p.x << "," << p.y
                                    << " flags 0x" << std::hex << flags << " clip " << clip.left << ","
                                    << clip.top << "," << clip.right << "," << clip.bottom;
                            }
                    }
                }
            }
        }
    }
    for (i32 op = 0; op < 5; ++op) EXPECT_GT(drawn[op], 1000) << "op " << op;
}

// The drawn ink is as wide as the text measures: Latin, Thai with marks over their bases
// and SARA AM, a glyph the font lacks, straight and turned.
TEST_F(TextDrawTest, DrawnWidthEqualsMeasuredWidth) {
    const char* texts[] = {"Hello World",
                           "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5", // สวัสดี
                           "\xE0\xB8\x99\xE0\xB9\x89\xE0\xB8\xB3",                     // น้ำ
                           "\xE0\xB8\x97\xE0\xB8\xB3\xE0\xB8\x87\xE0\xB8\xB2\xE0\xB8\x99", // ทำงาน
                           "A\xEF\xBF\xBF" "B", "HA\nHHHHH\nA"};
    for (i32 id : {5, 7, 15}) {
        const tFont* font = FontTableEntry(id);
        for (const char* t : texts) {
            SCOPED_TRACE(testing::Message() << "font " << id << " " << t);
            const tString text(t);
            auto straight = Canvas(300, 120, id);
            straight->DrawText(20, 20, 0, 0, text);
            EXPECT_EQ(InkBox(*straight, 0).Width(), WidthIn(font, text)) << InkBox(*straight, 0);
            auto turned = Canvas(120, 300, id);
            turned->DrawText(20, 280, 0, 1, text);
            const tInkBox box = InkBox(*turned, 0);
            EXPECT_EQ(box.bottom - box.top + 1, WidthIn(font, text));
        }
    }
}

// Thai SARA AM: its ring sits over the consonant before it, as NIKHAHIT does, and the text
// is then as wide as the consonant and SARA AA.
TEST_F(TextDrawTest, SaraAmPutsItsRingOverThePreviousConsonant) {
    const tFont& font = *FontTableEntry(7);
    auto am = Canvas(100, 60, 7);
    am->DrawText(10, 20, 0, 0, tString("\xE0\xB8\x99\xE0\xB8\xB3"));   // นำ
    auto parts = Canvas(100, 60, 7);
    parts->DrawText(10, 20, 0, 0, tString("\xE0\xB8\x99\xE0\xB9\x8D\xE0\xB8\xB2")); // น ํ า
    EXPECT_EQ(InkBox(*am, 0), InkBox(*parts, 0));
    for (i32 y = 0; y < 60; ++y)
        for (i32 x = 0; x < 100; ++x) ASSERT_EQ(am->GetPixel(x, y), parts->GetPixel(x, y));
    const i32 width = Advance(font, 0x0E19) + 2 + Advance(font, 0x0E32);
    EXPECT_EQ(WidthIn(&font, tString("\xE0\xB8\x99\xE0\xB8\xB3")), width);
    // The ring lies above the consonant's columns.
    const tGlyph& ring = GlyphFor(font, 0x0E4D);
    const tInkBox ringBox = InkBox(*am, 0, 0, 20 + ring.top + ring.rows - 1);
    EXPECT_LT(ringBox.right, 10 + Advance(font, 0x0E19));
}

TEST_F(TextDrawTest, EdgeCases) {
    // Shadow and halo with slot 2 = 1: no halo passes, as without the halo flag.
    auto plain = Canvas(120, 60, 7);
    plain->DrawText(10, 10, kTextShadow, 0, tString("Hb"));
    auto halo = Canvas(120, 60, 7);
    halo->SetColorSlot(2, 1);
    halo->DrawText(10, 10, kTextShadow | kTextHalo, 0, tString("Hb"));
    auto shown = Canvas(120, 60, 7);
    shown->DrawText(10, 10, kTextShadow | kTextHalo, 0, tString("Hb"));
    i32 haloPixels = 0;
    for (i32 y = 0; y < 60; ++y)
        for (i32 x = 0; x < 120; ++x) {
            ASSERT_EQ(halo->GetPixel(x, y), plain->GetPixel(x, y));
            haloPixels += shown->GetPixel(x, y) == 4; // slot 2
        }
    EXPECT_GT(haloPixels, 0);

    // The drawing stops at the first line whose top passes the clip's bottom: font 18's
    // "É" rises above its line's top, and shows only while that top is inside the clip.
    const tFont& numeric = *FontTableEntry(18);
    ASSERT_LT(GlyphFor(numeric, 0xC9).top, 0);
    const i32 secondTop = 10 + numeric.height + numeric.lineGap - numeric.descent;
    auto first = Canvas(120, 120, 18);
    first->DrawText(10, 10, 0, 0, tString("7"));
    auto stopped = Canvas(120, 120, 18);
    stopped->SetClipRect(0, 0, 119, secondTop - 1);
    stopped->DrawText(10, 10, 0, 0, tString("7\n\xC3\x89"));
    auto reached = Canvas(120, 120, 18);
    reached->SetClipRect(0, 0, 119, secondTop);
    reached->DrawText(10, 10, 0, 0, tString("7\n\xC3\x89"));
    i32 stoppedDiffers = 0, reachedDiffers = 0;
    for (i32 y = 0; y < secondTop; ++y)
        for (i32 x = 0; x < 120; ++x) {
            stoppedDiffers += stopped->GetPixel(x, y) != first->GetPixel(x, y);
            reachedDiffers += reached->GetPixel(x, y) != first->GetPixel(x, y);
        }
    EXPECT_EQ(stoppedDiffers, 0);
    EXPECT_GT(reachedDiffers, 0); // the accent above the second line's top

    // An empty text draws nothing, not even its background; nor does a canvas without a font.
    auto empty = Canvas(60, 40, 7);
    empty->DrawText(10, 10, kTextBackground | kTextHalo | kTextShadow, 0, tString(""));
    empty->DrawTextWrapped(10, 10, tString(""));
    EXPECT_TRUE(InkBox(*empty, 0).Empty());
    auto fontless = Canvas(60, 40, 8);
    fontless->DrawText(10, 10, kTextBackground, 0, tString("H"));
    fontless->DrawEditText(10, 10, 0, 0, tString("H"), 0, 2, 2, tCanvas::kEditRange);
    EXPECT_TRUE(InkBox(*fontless, 0).Empty());

    // A glyph the font lacks and code 0 draw nothing; the lacking glyph moves the pen by
    // -1 + spacing as it measures.
    const tFont& font = *FontTableEntry(7);
    auto missing = Canvas(120, 60, 7);
    missing->DrawText(10, 10, 0, 0, Text({'H', 0xFFFF, 0, 'H'}));
    const tGlyph& h = GlyphFor(font, u16('H'));
    const i32 secondH = 10 + h.advance + 2 + (-1 + 2);
    EXPECT_EQ(InkBox(*missing, 0), (tInkBox{10, 10 + h.top, secondH + h.width - 1, 10 + h.top + h.rows - 1}));
    EXPECT_EQ(missing->GetPixel(secondH - 1, 10 + h.top), 0);
    EXPECT_EQ(missing->GetPixel(secondH, 10 + h.top), 9);
}

// A line break returns the pen to the block's left one line step down; word wrap at the
// clip's right edge draws the lines WrapTextToWidth makes.
TEST_F(TextDrawTest, LineBreaksAndWrap) {
    const tFont& font = *FontTableEntry(5);
    const i32 step = 19 + 2 - 4;
    const tGlyph& h = GlyphFor(font, u16('H'));
    auto broken = Canvas(200, 100, 5);
    broken->DrawText(30, 5, 0, 0, tString("HH\nH"));
    EXPECT_EQ(InkBox(*broken, 0, 5 + step), (tInkBox{30, 5 + step + h.top, 30 + h.width - 1, 5 + step + h.top + h.rows - 1}));

    auto wrapped = Canvas(200, 100, 5);
    wrapped->SetClipRect(0, 0, 30 + 3 * h.advance + 2 * 2, 99);
    wrapped->DrawText(30, 5, kTextWrap, 0, tString("HHH HH H"));
    // Lines "HHH", "HH H" would be too wide: "HHH", "HH", "H".
    for (i32 line = 0; line < 3; ++line) {
        const i32 top = 5 + line * step + h.top;
        const i32 count = 3 - line;
        EXPECT_EQ(InkBox(*wrapped, 0, top, top + h.rows - 1).Width(), count * h.advance + (count - 1) * 2)
            << "line " << line;
    }
}

} // namespace
