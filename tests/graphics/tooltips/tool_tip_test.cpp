// Tool tips on a 480 x 480 canvas: where the box goes for anchors at the edges, what is
// refused, and what the tip leaves behind (clip, font, colour slots). The box is found by
// the pixels that changed, and must be a closed outline in the tip's ink around a face in
// the tip's face colour with the text, in the ink, inside it.
#include "graphics/canvas/font_table.h"
#include "graphics/colors/color_ids.h"
#include "graphics/text/text_extent.h"
#include "graphics/tooltips/tool_tip.h"
#include "lib/text/string.h"
#include "tests/graphics/stream_fixture.h"

#include <functional>
#include <optional>
#include <string>

namespace {

inline constexpr u8 kBackground = 5;

class ToolTip : public StreamTest {
protected:
    void SetUp() override {
        StreamTest::SetUp();
        canvas = NewCanvas(handle, 480, 480);
        ASSERT_TRUE(canvas);
        Clear();
        stream.AttachCanvas(handle);
    }

    void Clear() {
        for (i32 y = 0; y < 480; ++y)
            for (i32 x = 0; x < 480; ++x) canvas->PutPixel(x, y, kBackground);
    }

    // The rectangle of changed pixels, none when nothing changed.
    std::optional<tRect> Changed() const {
        std::optional<tRect> area;
        for (i32 y = 0; y < 480; ++y)
            for (i32 x = 0; x < 480; ++x) {
                if (canvas->GetPixel(x, y) == kBackground) continue;
                if (!area) {
                    area = tRect{x, y, x, y};
                } else {
                    area->Extend(x, y);
                }
            }
        return area;
    }

    // The rectangle's border is the ink; inside it the face, with text in the ink only
    // inside the 3-pixel margin, and some text there.
    ::testing::AssertionResult IsTipBox(const tRect& r) const {
        const u8 ink = GraphicsServer().GreyOfColorId(kColorToolTipInk);
        const u8 face = GraphicsServer().GreyOfColorId(kColorToolTipFace);
        i32 textPixels = 0;
        for (i32 y = r.top; y <= r.bottom; ++y)
            for (i32 x = r.left; x <= r.right; ++x) {
                const bool border = x == r.left || x == r.right || y == r.top || y == r.bottom;
                const bool margin = x < r.left + 3 || x > r.right - 3 || y < r.top + 3 || y > r.bottom - 3;
                const u8 pixel = canvas->GetPixel(x, y);
                if (border ? pixel == ink : pixel == face) continue;
                if (!margin && pixel == ink) {
                    ++textPixels;
                    continue;
                }
                return ::testing::AssertionFailure() << "pixel " << x << ", " << y;
            }
        if (textPixels == 0) return ::testing::AssertionFailure() << "no text in the box";
        return ::testing::AssertionSuccess();
    }

    // The box size for the text: its wrapped extent at 234 pixels and 3 on every side.
    static tTextSize BoxSize(const tString& text, i32 font = 7) {
        tString wrapped;
        tTextSize size;
        const i32 width = 234;
        EXPECT_EQ(tInterfaceGraphics().WrapText(&font, &text, &width, &wrapped, &size), 0u);
        return {size.width + 6, size.height + 6};
    }

    // A word of `m`s at least `pixels` wide in font 7.
    static tString WordOf(i32 pixels) {
        std::string word;
        tTextSize size;
        const i32 font = 7;
        while (size.width < pixels) {
            word += 'm';
            const tString text(word.c_str());
            tInterfaceGraphics().GetTextSize(&font, &text, &size);
        }
        return tString(word.c_str());
    }

    tResourceHandle handle;
    tCanvas* canvas = nullptr;
    tGraphicStream stream;
    const tString text{"Sets how strongly the echoes are amplified"};
};

// Anchored tips: beside the anchor's right edge and above it; at the right edge moved
// left to end at column 479; at the top placed below the anchor; a 300-pixel word stands
// alone, its box moved left as far as needed.
TEST_F(ToolTip, AnchoredBoxesKeepInsideTheCanvas) {
    const tTextSize box = BoxSize(text);
    const tTextSize wide = BoxSize(WordOf(300));
    ASSERT_GE(wide.width, 306);
    const struct {
        const char* name;
        i16 left, right, top, bottom;
        bool wideWord;
        tRect expected;
    } cases[] = {
        {"beside and above", 100, 150, 200, 220, false, {151, 200 - box.height, 150 + box.width, 199}},
        {"right = 479", 400, 479, 200, 220, false, {480 - box.width, 200 - box.height, 479, 199}},
        {"top 0", 100, 150, 0, 20, false, {151, 21, 150 + box.width, 20 + box.height}},
        {"300-pixel word", 100, 150, 200, 220, true, {151, 200 - wide.height, 150 + wide.width, 199}},
        {"300-pixel word further right", 200, 250, 200, 220, true, {480 - wide.width, 200 - wide.height, 479, 199}},
        {"one column anchor at 0, 0", 0, 0, 0, 0, false, {1, 1, box.width, box.height}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        tIntPoint at{-1, -1};
        ASSERT_TRUE(DrawToolTipAt(stream, c.wideWord ? WordOf(300) : text, PackPair(c.left, c.right),
                                  PackPair(c.top, c.bottom), &at));
        const std::optional<tRect> drawn = Changed();
        ASSERT_TRUE(drawn);
        EXPECT_EQ(*drawn, c.expected) << drawn->left << " " << drawn->top << " " << drawn->right << " "
                                      << drawn->bottom;
        EXPECT_TRUE(IsTipBox(*drawn));
        EXPECT_EQ(at, (tIntPoint{c.expected.left, c.expected.top}));
    }
    // The font-id form places the same box in its font.
    Clear();
    ASSERT_TRUE(DrawToolTip(stream, text, PackPair(100, 150), PackPair(200, 220), 15));
    const tTextSize box15 = BoxSize(text, 15);
    EXPECT_EQ(Changed(), (tRect{151, 200 - box15.height, 150 + box15.width, 199}));
}

// Refusals draw nothing: anchors outside the screen or out of order, a word wider than
// the canvas, a box that passes the bottom, a font without glyphs, no canvas. An empty
// text with a good anchor is done without drawing.
TEST_F(ToolTip, RefusalsAndEmptyTextsDrawNothing) {
    const tString empty;
    const tString huge = WordOf(500);
    const struct {
        const char* name;
        const tString& text;
        i16 left, right, top, bottom;
        i32 font;
        bool result;
    } cases[] = {
        {"left negative", text, -1, 10, 100, 120, 7, false},
        {"right 480", text, 400, 480, 100, 120, 7, false},
        {"left past right", text, 200, 100, 100, 120, 7, false},
        {"top negative", text, 100, 150, -5, 120, 7, false},
        {"top past bottom", text, 100, 150, 200, 100, 7, false},
        {"empty text, bad anchor", empty, 100, 50, 100, 120, 7, false},
        {"wider than the canvas", huge, 100, 150, 200, 220, 7, false},
        {"no room above or below", text, 100, 150, 10, 470, 7, false},
        {"font without glyphs", text, 100, 150, 200, 220, 8, false},
        {"font id 30", text, 100, 150, 200, 220, 30, false},
        {"empty text", empty, 100, 150, 200, 220, 7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DrawToolTip(stream, c.text, PackPair(c.left, c.right), PackPair(c.top, c.bottom), c.font),
                  c.result);
        EXPECT_FALSE(Changed());
    }
    tIntPoint at{7, 7};
    EXPECT_FALSE(DrawToolTipAt(stream, huge, PackPair(100, 150), PackPair(200, 220), &at));
    EXPECT_EQ(at, (tIntPoint{0, 0}));
    tGraphicStream none;
    EXPECT_FALSE(DrawToolTip(none, text, PackPair(100, 150), PackPair(200, 220), 7));
    EXPECT_FALSE(DrawToolTipCentred(none, text, PackPair(240, 100)));
    EXPECT_TRUE(DrawToolTipCentred(stream, empty, PackPair(240, 100)));
    EXPECT_FALSE(Changed());
}

// Centred tips: centred on x with the top at y; at x 5 the left clamps to 0; at x 475 the
// box moves left to end at column 479; low down it moves up to end at row 479.
TEST_F(ToolTip, CentredBoxesKeepInsideTheCanvas) {
    const tTextSize box = BoxSize(text);
    const struct {
        const char* name;
        i16 x, y;
        tRect expected;
    } cases[] = {
        {"middle", 240, 100, {240 - box.width / 2, 100, 240 - box.width / 2 + box.width - 1, 99 + box.height}},
        {"x 5", 5, 100, {0, 100, box.width - 1, 99 + box.height}},
        {"x 475", 475, 100, {480 - box.width, 100, 479, 99 + box.height}},
        {"low", 240, 470, {240 - box.width / 2, 480 - box.height, 240 - box.width / 2 + box.width - 1, 479}},
        {"x 479, y 479", 479, 479, {480 - box.width, 480 - box.height, 479, 479}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        ASSERT_TRUE(DrawToolTipCentred(stream, text, PackPair(c.x, c.y)));
        const std::optional<tRect> drawn = Changed();
        ASSERT_TRUE(drawn);
        EXPECT_EQ(*drawn, c.expected) << drawn->left << " " << drawn->top << " " << drawn->right << " "
                                      << drawn->bottom;
        EXPECT_TRUE(IsTipBox(*drawn));
    }
    Clear();
    for (tIntPoint p : {tIntPoint{-1, 100}, tIntPoint{480, 100}, tIntPoint{240, -1}, tIntPoint{240, 480}}) {
        EXPECT_FALSE(DrawToolTipCentred(stream, text, PackPair(i16(p.x), i16(p.y)))) << p.x << ", " << p.y;
    }
    EXPECT_FALSE(DrawToolTipCentred(stream, WordOf(500), PackPair(240, 100)));
    EXPECT_FALSE(Changed());
}

// After a tip the clip rectangle and the font are as they were, also after a refusal that
// came after the font was chosen; colour slots 1 and 5 hold the window colours.
TEST_F(ToolTip, ClipAndFontAreRestored) {
    const u8 text7 = GraphicsServer().GreyOfColorId(kColorText);
    const u8 face6 = GraphicsServer().GreyOfColorId(kColorWindowBack);
    const struct {
        const char* name;
        std::function<bool()> draw;
        bool drawn;
    } cases[] = {
        {"anchored", [&] { return DrawToolTip(stream, text, PackPair(100, 150), PackPair(200, 220), 7); }, true},
        {"at", [&] { return DrawToolTipAt(stream, text, PackPair(400, 479), PackPair(0, 10), nullptr); }, true},
        {"centred", [&] { return DrawToolTipCentred(stream, text, PackPair(475, 470)); }, true},
        {"too wide", [&] { return DrawToolTipCentred(stream, WordOf(500), PackPair(240, 100)); }, false},
        {"no font", [&] { return DrawToolTip(stream, text, PackPair(100, 150), PackPair(200, 220), 8); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stream.SetClipRect(tRect{10, 20, 300, 310});
        stream.SetFont(15);
        stream.SetRawColor(1, 3);
        stream.SetRawColor(5, 3);
        EXPECT_EQ(c.draw(), c.drawn);
        tRect clip;
        stream.GetClipRect(&clip);
        EXPECT_EQ(clip, (tRect{10, 20, 300, 310}));
        EXPECT_EQ(stream.GetFont(), 15);
        EXPECT_EQ(canvas->CurrentFont(), FontTableEntry(15));
        if (c.drawn) {
            EXPECT_EQ(canvas->Slot(1), text7);
            EXPECT_EQ(canvas->Slot(5), face6);
        }
    }
    // A font id without glyphs keeps the font the canvas drew with before it.
    stream.SetFont(14);
    stream.SetFont(8);
    ASSERT_TRUE(DrawToolTip(stream, text, PackPair(100, 150), PackPair(200, 220), 7));
    EXPECT_EQ(stream.GetFont(), 8);
    EXPECT_EQ(canvas->CurrentFont(), FontTableEntry(14));
}

} // namespace
