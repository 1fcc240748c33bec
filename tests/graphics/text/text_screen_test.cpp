// The screen path of text: a sheet of every font, the language names, character sets of
// the masked edits, the text effects and tool tips at the screen's edges, drawn through a
// graphic stream on the shared screen canvas and flushed; the frame shown is the golden,
// and written as a 4-bit BMP it reads back pixel for pixel.
#include "tests/graphics/bmp_reader.h"
#include "graphics/colors/color_ids.h"
#include "graphics/fonts/font_names.h"
#include "graphics/images/image_loader.h"
#include "graphics/package/package_graphics.h"
#include "graphics/text/text_extent.h"
#include "graphics/text/text_flags.h"
#include "graphics/tooltips/tool_tip.h"
#include "tests/graphics/image_fixture.h"
#include "tests/graphics/screen_fixture.h"
#include "lib/text/string.h"
#include "tests/support/golden.h"
#include "tests/support/temp_folder.h"
#include "text_draw_fixture.h"
#include "tests/graphics/unit_texts.h"

#include <memory>
#include <string>

namespace {

class TextScreen : public ImageGroupsTest {
protected:
    // The box a tool tip of `text` in font 7 takes: its wrap at 234 pixels and 3 on every
    // side.
    static tTextSize TipBox(const tString& text) {
        const i32 font = 7, width = 234;
        tString wrapped;
        tTextSize size;
        EXPECT_EQ(tInterfaceGraphics().WrapText(&font, &text, &width, &wrapped, &size), 0u);
        return {size.width + 6, size.height + 6};
    }

    static i32 FontHeight(i32 id) {
        i32 height = 0, descent = 0, size = 0, halo = 0;
        EXPECT_EQ(tInterfaceGraphics().GetFontMetrics(&id, &height, &descent, &size, &halo), 0u);
        return height;
    }
};

inline constexpr u8 kGround = 11; // colour id 6 in the day scheme
inline constexpr u8 kInk = 0;
inline constexpr u8 kHalo = 15;
inline constexpr u8 kShadow = 7;

TEST_F(TextScreen, FontsScriptsEffectsAndTipsReachTheFrame) {
    ASSERT_EQ(LoadBuiltInImages(), 0u);
    tPackageGraphics g;
    tResourceHandle handle;
    ASSERT_TRUE(MakeScreenCanvas(handle));
    g.AttachCanvas(handle);
    tCanvas& canvas = *g.Canvas();
    ASSERT_TRUE(canvas.HoldsSharedBuffer());

    g.SetSchemeColor(5, kColorWindowBack);
    g.FillRect(0, 0, 479, 479);
    ASSERT_EQ(canvas.Slot(5), kGround);
    g.SetRawColor(kSlotText, kInk);
    g.SetRawColor(kSlotTextHalo, kHalo);
    g.SetRawColor(kSlotShadowText, kInk);
    g.SetRawColor(kSlotShadow, kShadow);

    // Each text font's name in itself, and each numeric font's digits beside its name.
    i32 y = 2;
    const i32 firstTop = y;
    for (i32 id : {5, 6, 7, 9, 14, 15, 16}) {
        g.SetFont(id);
        g.DrawText(4, y, 0, 0, tString((std::string(FontIdName(id)) + " Ág").c_str()));
        y += FontHeight(id);
    }
    y = 2;
    for (i32 id : {18, 19, 20, 21}) {
        g.SetFont(5);
        g.DrawText(190, y + 2, 0, 0, tString(FontIdName(id)));
        g.SetFont(id);
        const char* digits[] = {"29", "36", "48", "72"};
        g.DrawText(476, y, kTextRight, 0, tString(digits[id - 18]));
        y += FontHeight(id) + 1;
    }

    // The language names, wrapped at the clip's right edge.
    g.SetFont(5);
    std::string names;
    for (const char* name : LanguageNames()) names += std::string(name) + "  ";
    const tString namesText(names.c_str());
    g.SetClipRect(tRect{4, 196, 475, 479});
    g.DrawText(4, 196, kTextWrap, 0, namesText);
    const i32 width = 472, font5 = 5;
    tString wrapped;
    tTextSize namesSize;
    ASSERT_EQ(g.WrapText(&font5, &namesText, &width, &wrapped, &namesSize), 0u);
    y = 196 + namesSize.height + 4;

    // Five character sets, a line each: the set, its letter pairs and its alphabet's
    // letters (the punctuation and digits after them are the same in every set).
    for (const tCharacterSetTexts& set : kCharacterSets) {
        std::string line = std::to_string(set.set) + ":";
        for (const char* pair : set.letters) line += std::string(" ") + pair;
        const std::string alphabet = set.alphabet;
        line += "  " + alphabet.substr(0, alphabet.find('!'));
        g.DrawText(4, y, 0, 0, tString(line.c_str()));
        y += FontHeight(5) - 2;
    }
    g.SetClipRect(tRect{0, 0, 479, 479});

    // The effects in font 5, side by side; edit fields with a light range highlight and a
    // dark caret; a turned text in font 7 between the font columns.
    const i32 effectsTop = y + 4;
    i32 x = 4;
    const auto effect = [&](u32 flags, const char* what) {
        const tString text(what);
        g.DrawText(x, effectsTop, flags, 0, text);
        tTextSize extent;
        EXPECT_EQ(g.GetTextSize(&font5, &text, &extent), 0u);
        x += extent.width + 14;
    };
    const i32 shadowX = x;
    effect(kTextShadow, "Hard shadow");
    const i32 haloX = x;
    effect(kTextHalo, "Halo");
    effect(kTextHighlight, "Highlight");
    effect(kTextHighlight | kTextHighlightB, "Highlight B");
    effect(kTextBackground, "Boxed");
    effect(kTextBackgroundB, "Boxed B");
    const i32 editTop = effectsTop + 22;
    g.SetRawColor(kSlotEditHighlight, 13);
    g.SetRawColor(kSlotEditHighlightB, 6);
    g.DrawEditText(4, editTop, 2, 5, tString("Edit range"), 0, 1, 1);
    g.DrawEditText(104, editTop, 3, tString("Caret"), kTextHighlightB, 1, 1);
    g.SetFont(7);
    g.DrawText(158, 166, 0, 1, tString("Turned"));

    // Tool tips at the edges: anchored at the right edge (moved left to end at column
    // 479, above its anchor), centred at x 5 (left clamped to 0) and centred at x 475 low
    // (moved left and up to end at the last column and row).
    const tString rightTip("Tip at the right edge");
    const tString leftTip("Tip centred at x 5");
    const tString lowTip("Low at x 475");
    const i16 anchorTop = i16(editTop + 24);
    const i16 rightAnchorTop = i16(anchorTop + 18);
    EXPECT_TRUE(DrawToolTip(g, rightTip, PackPair(420, 479), PackPair(rightAnchorTop, rightAnchorTop), 7));
    EXPECT_TRUE(DrawToolTipCentred(g, leftTip, PackPair(5, i16(anchorTop))));
    EXPECT_TRUE(DrawToolTipCentred(g, lowTip, PackPair(475, 470)));

    ASSERT_EQ(g.Flush(), 0u);
    auto shown = std::make_unique<tLcdPicture>();
    ReadLcdFrame(*shown);

    // Pixels worked out from the glyph records and the tip rules.
    const tFont& f5 = *FontTableEntry(5);
    const tGlyph& p = GlyphFor(f5, u16('P'));
    const tGlyph& h = GlyphFor(f5, u16('H'));
    const tTextSize low = TipBox(lowTip);
    const tTextSize right = TipBox(rightTip);
    const tTextSize left = TipBox(leftTip);
    const struct {
        const char* what;
        i32 x, y;
        u8 grey;
    } pixels[] = {
        {"P's stem, top", 4, firstTop + p.top, kInk},
        {"P's stem, bottom", 4, firstTop + p.top + p.rows - 1, kInk},
        {"left of P", 3, firstTop + p.top, kGround},
        {"shadowed H's stem", shadowX, effectsTop + h.top, kInk},
        {"its shadow below the stem", shadowX + 1, effectsTop + h.top + h.rows, kShadow},
        {"halo H's stem", haloX, effectsTop + h.top, kInk},
        {"its halo left of the stem", haloX - 1, effectsTop + h.top, kHalo},
        {"its halo two columns left", haloX - 2, effectsTop + h.top, kHalo},
        {"no halo three columns left", haloX - 3, effectsTop + h.top, kGround},
        {"low tip: last column, last row", 479, 479, kInk},
        {"low tip: its top-left corner", 480 - low.width, 480 - low.height, kInk},
        {"low tip: its face", 481 - low.width, 481 - low.height, GraphicsServer().GreyOfColorId(kColorToolTipFace)},
        {"right tip ends at column 479", 479, rightAnchorTop - 1, kInk},
        {"right tip starts its width left of it", 480 - right.width, rightAnchorTop - right.height, kInk},
        {"x 5 tip starts at column 0", 0, anchorTop, kInk},
        {"x 5 tip's top-right corner", left.width - 1, anchorTop, kInk},
    };
    const std::vector<u8> frame = FrameGreys(*shown);
    for (const auto& px : pixels) {
        EXPECT_EQ(canvas.GetPixel(px.x, px.y), px.grey) << px.what << " (" << px.x << ", " << px.y << ")";
        EXPECT_EQ(frame[size_t(px.y) * 480 + px.x], px.grey) << px.what;
    }
    EXPECT_TRUE(LcdMatchesGolden("text_screen"));

    tTempFolder folder("text_screen_");
    EXPECT_TRUE(FrameReadsBackFromBmp(*shown, folder / "frame.bmp"));
}

} // namespace
