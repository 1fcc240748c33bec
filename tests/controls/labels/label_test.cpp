// Labels and help texts: where each alignment puts the caption, the inactive look, the
// help text's frame, inset and wrapping, and their goldens.
#include "tests/controls/control_fixture.h"
#include "controls/labels/help_text.h"
#include "controls/labels/label.h"
#include "graphics/text/text_extent.h"
#include "graphics/text/text_flags.h"

#include <algorithm>
#include <string>

namespace {

// A box with inclusive edges, so one pixel has left == right. The default, with right and bottom
// at -1, stands for no ink at all.
struct tInk {
    i32 left = 0, top = 0, right = -1, bottom = -1;
    bool operator==(const tInk& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// Lets a failed comparison print both boxes as coordinates.
std::ostream& operator<<(std::ostream& out, const tInk& b) {
    return out << "(" << b.left << ", " << b.top << ") .. (" << b.right << ", " << b.bottom << ")";
}

class LabelTest : public ControlTest {
protected:
    // The box of the pixels that are not `background`.
    tInk InkBox(u8 background) const {
        // Left and top start beyond any canvas and right and bottom before it, so the first inked
        // pixel sets all four edges.
        tInk box{1 << 30, 1 << 30, -1, -1};
        for (i32 y = 0; y < canvas->Height(); ++y)
            for (i32 x = 0; x < canvas->Width(); ++x) {
                if (Pixel(x, y) == background) continue;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        // Right is still -1 when no pixel differed. The default box is returned then, so that two
        // blank canvases compare equal instead of showing the huge starting values.
        return box.right < 0 ? tInk{} : box;
    }

    tTextSize Extent(i32 font, const tString& text) const {
        tTextSize size;
        tInterfaceGraphics().GetTextSize(&font, &text, &size);
        return size;
    }

    // The engraved look a window gives inactive captions: dark text over a light shadow.
    void EngravedTextColours() {
        stream->SetSchemeColor(kSlotShadowText, kColorShade);
        stream->SetSchemeColor(kSlotShadow, kColorBarLight);
    }

    // A 200 x 100 canvas in the window face.
    void Blank() {
        MakeCanvas(200, 100);
        stream->SetSchemeColor(kSlotFill, kColorWindowBack);
        // The corners are inclusive: 0 to 199 and 0 to 99 cover the whole 200 x 100 canvas.
        stream->FillRect(0, 0, 199, 99);
    }

    static std::string Golden(const std::string& name) { return "label_" + name; }
};

TEST_F(LabelTest, AlignmentsPlaceTheTextAndChooseItsFlags) {
    const tRect16 r{10, 20, 109, 49}; // 100 x 30: the middle row is 20 + 29 / 2 = 34
    // The centre column is 10 + 99 / 2 = 59, written as 10 + 49. Right alignments give the last
    // column, 109, as the anchor and leave the text's width to the flag. Inactive adds the shadow
    // for 0, 1, 2 and 7 but not for 3 to 6, and values without a placement of their own, such as
    // 0xFFFFFFFF, land at the top left.
    const struct {
        u32 alignment;
        u8 active;
        tLabelPlacement at;
    } cases[] = {
        {0, 1, {10, 20, 0}},
        {0, 0, {10, 20, kTextShadow}},
        {1, 1, {10 + 49, 20, kTextCentre}},
        {1, 0, {10 + 49, 20, kTextCentre | kTextShadow}},
        {2, 1, {109, 20, kTextRight}},
        {2, 0, {109, 20, kTextRight | kTextShadow}},
        {3, 0, {10, 34, kTextMiddle}}, // never shadowed
        {4, 0, {10, 20, kTextWrap}},
        {5, 0, {109, 34, kTextRight | kTextMiddle}},
        {6, 0, {10, 34, kTextMiddle}},
        {7, 1, {10, 20, 0}},
        {7, 0, {10, 20, kTextShadow}},
        {0xFFFFFFFF, 1, {10, 20, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "alignment " << c.alignment << " active " << int(c.active));
        const tLabelPlacement at = PlaceLabelText(c.alignment, r, c.active);
        EXPECT_EQ(at.x, c.at.x);
        EXPECT_EQ(at.y, c.at.y);
        EXPECT_EQ(at.flags, c.at.flags);
    }

    // An empty control halves -1 by an arithmetic shift: -1.
    const tRect16 empty{10, 20, 9, 19};
    // Right minus left is -1 here, and the shift keeps it at -1, giving 10 - 1 = 9. A division
    // would round to 0 and give 10. The row works the same way: 20 - 1 = 19.
    EXPECT_EQ(PlaceLabelText(1, empty, 1).x, 9);
    EXPECT_EQ(PlaceLabelText(5, empty, 1).y, 19);
}

// Each alignment's ink box is the ink box of the text drawn at a known point, moved by
// the placement computed by hand from the text's extent.
TEST_F(LabelTest, AlignmentsPutTheDrawnTextWhereTheyPromise) {
    const tString caption("Depth");
    const tTextSize extent = Extent(kDefaultControlFont, caption);
    ASSERT_GT(extent.width, 0);

    // The reference: the text with no flags at (40, 40) on a blank canvas.
    Blank();
    stream->SetSchemeColor(kSlotText, kColorText);
    stream->SetFont(kDefaultControlFont);
    // Drawing at (40, 40) leaves room for ink that starts a little left of or above the pen, which
    // would be lost at the canvas edge.
    stream->DrawText(40, 40, 0, 0, caption);
    const tInk reference = InkBox(Grey(kColorWindowBack));
    // Also catches a reference without ink: the default box has right = -1 and left = 0, and every
    // expected box below would be built on it.
    ASSERT_GT(reference.right, reference.left);

    const i16 l = 20, t = 10, w = 150, h = 60, r = l + w - 1, b = t + h - 1;
    // With h = 60 the middle row is 10 + 59 / 2 = 39, and half the text height is taken off to
    // reach the top of the text.
    const i32 middle = t + (h - 1) / 2 - extent.height / 2;
    // The pen is where the text's top left would go with no flags. Centred text starts at 20 + 149
    // / 2 = 94 less half its width. Right-aligned text starts at 170 less its width, so that its
    // extent ends on the last column, 169. The wrapped case equals the top left one, as the
    // caption is a single word.
    const struct {
        u32 alignment;
        i32 penX, penY;
    } cases[] = {
        {0, l, t},
        {1, l + (w - 1) / 2 - extent.width / 2, t},
        {2, r + 1 - extent.width, t},
        {3, l, middle},
        {4, l, t},
        {5, r + 1 - extent.width, middle},
        {6, l, middle},
        {7, l, t},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "alignment " << c.alignment);
        // Ink left from the previous alignment would widen the box, so each case starts on a fresh
        // canvas.
        Blank();
        tLabel label({l, t}, {u16(w), u16(h)}, *stream);
        label.alignment = c.alignment;
        label.SetText(caption, 0);
        label.Draw(0);
        // Taking 40 off the reference gives the ink's offset from its pen; adding the case's pen
        // moves it to where the label should put it.
        const tInk expected{reference.left - 40 + c.penX, reference.top - 40 + c.penY,
                            reference.right - 40 + c.penX, reference.bottom - 40 + c.penY};
        EXPECT_EQ(InkBox(Grey(kColorWindowBack)), expected);
        // Every alignment keeps the text inside the control.
        EXPECT_GE(expected.left, l);
        EXPECT_LE(expected.right, r);
        EXPECT_GE(expected.top, t);
        EXPECT_LE(expected.bottom, b);
    }
}

TEST_F(LabelTest, InactiveLabelsShadowTheirTextExceptTheMiddleAndWrappedOnes) {
    const tPoint16 at = GoldenCanvas(100, 30);
    // Makes a new canvas per call so that the two looks never overlap. The position taken above is
    // reused, which relies on equal sizes giving equal positions.
    auto draw = [&](u32 alignment, u8 active) {
        GoldenCanvas(100, 30);
        EngravedTextColours();
        tLabel label(at, {100, 30}, *stream);
        label.alignment = alignment;
        label.active = active;
        label.SetText(tString("Gain"), 0);
        label.Draw(0);
        return InkBox(Grey(kColorWindowBack));
    };
    for (u32 alignment = 0; alignment <= 7; ++alignment) {
        SCOPED_TRACE(::testing::Message() << "alignment " << alignment);
        const tInk plain = draw(alignment, 1);
        const tInk inactive = draw(alignment, 0);
        // The same split as in the placement table: 3, 5 and 6 are middle alignments and 4 wraps,
        // so their inactive ink box must equal the active one.
        const bool shadowed = alignment <= 2 || alignment == 7;
        // The shadow lies one pixel down and to the right.
        EXPECT_EQ(inactive.right, plain.right + (shadowed ? 1 : 0));
        EXPECT_EQ(inactive.bottom, plain.bottom + (shadowed ? 1 : 0));
        EXPECT_EQ(inactive.left, plain.left);
    }
}

TEST_F(LabelTest, DisabledLabelsAndHelpTextsDrawNothing) {
    const tPoint16 at = GoldenCanvas(100, 40);
    tLabel label(at, {100, 40}, *stream);
    label.SetText(tString("Range"), 0);
    label.SetEnabled(0);
    label.Draw(1);
    tHelpText help(at, {100, 40}, *stream);
    help.SetText(tString("Range"), 0);
    help.SetEnabled(0);
    help.Draw(1);
    // Both controls share one rectangle, so a single count over the whole canvas covers the two of
    // them.
    EXPECT_EQ(
        CountOtherThan(0, 0, canvas->Width() - 1, canvas->Height() - 1, Grey(kColorWindowBack)), 0);
}

TEST_F(LabelTest, HelpTextIsAWrappedLabelInFontFive) {
    // Only the starting values are looked at and nothing is drawn, so the canvas may be smaller
    // than the controls.
    MakeCanvas(10, 10);
    tHelpText help({0, 0}, {100, 40}, *stream);
    EXPECT_EQ(help.GetTypeId(), u32(kControlHelpText));
    EXPECT_EQ(help.alignment, u32(kLabelWrapped));
    EXPECT_EQ(help.font, kHelpTextFont);
    // Pins the number itself; the line before would still pass if the constant and the control
    // changed together.
    EXPECT_EQ(kHelpTextFont, 5);
    tLabel label({0, 0}, {100, 40}, *stream);
    EXPECT_EQ(label.GetTypeId(), u32(kControlLabel));
    EXPECT_EQ(label.alignment, u32(kLabelTopLeft));
    EXPECT_EQ(label.font, kDefaultControlFont);
}

// The text wraps inside the inset rectangle and never reaches the frame; the box is
// drawn on the whole rectangle; the caller's clip rectangle comes back.
TEST_F(LabelTest, HelpTextWrapsInsideItsInsetAndKeepsTheCallersClip) {
    const u16 w = 120, h = 90;
    const tPoint16 at = GoldenCanvas(w, h);
    // The four edges all differ, so a clip that comes back with edges swapped or reset fails the
    // comparison.
    const tRect callerClip{1, 2, 125, 96};
    stream->SetClipRect(callerClip);
    tHelpText help(at, {w, h}, *stream);
    help.SetText(tString("Press Enter to change the depth alarm"), 0);
    help.Draw(0);

    tRect after;
    stream->GetClipRect(&after);
    EXPECT_EQ(after, callerClip);

    const u8 face = Grey(kColorWindowBack);
    const u8 outline = Grey(kColorCutCornerOutline);
    const i32 l = at.x, t = at.y, r = at.x + w - 1, b = at.y + h - 1;
    // Box style 36: straight edges from 4 in, cut corners.
    EXPECT_EQ(Pixel(l + 4, t), outline);
    EXPECT_EQ(Pixel(r - 4, b), outline);
    EXPECT_EQ(Pixel(l, t + 4), outline);
    EXPECT_EQ(Pixel(r, b - 4), outline);
    EXPECT_EQ(Pixel(l, t), face);
    EXPECT_EQ(Pixel(r, b), face);
    // Nothing between the frame and the inset rectangle.
    EXPECT_EQ(CountOtherThan(l + 1, t + 1, r - 1, t + 4, face), 8); // the cut corners' pixels
    // The right margin without the corner rows: the four columns between the frame line at r and
    // the inset, which ends at r - 5.
    EXPECT_EQ(CountOtherThan(r - 4, t + 5, r - 1, b - 5, face), 0);
    EXPECT_EQ(CountOtherThan(l + 1, b - 4, r - 1, b - 1, face), 8);
    // Several lines of text in the inset: ink in the upper and in the lower half.
    const i32 ink = CountOtherThan(l + 5, t + 5, r - 5, b - 5, face);
    EXPECT_GT(ink, 0);
    EXPECT_GT(CountOtherThan(l + 5, t + 5, r - 5, t + 24, face), 0);
    // Rows 25 to 39 lie between the two areas, so a single line of text would have to be at least
    // 17 rows tall to put ink in both.
    EXPECT_GT(CountOtherThan(l + 5, t + 40, r - 5, b - 5, face), 0);
}

TEST_F(LabelTest, HelpTextTooSmallForAnInsetDrawsItsFrameOnly) {
    // The inset takes 5 pixels off each side, so 9 leaves a negative size, 10 leaves nothing and
    // 11 leaves one pixel. Sizes 0 and 1 have no room even for the cut corners.
    for (u16 size : {u16(0), u16(1), u16(9), u16(10), u16(11)}) {
        SCOPED_TRACE(::testing::Message() << "size " << size);
        const tPoint16 at = GoldenCanvas(size, size);
        tHelpText help(at, {size, size}, *stream);
        help.SetText(tString("Wide text that cannot fit"), 0);
        help.Draw(0);
        // Nothing outside the control.
        const u8 face = Grey(kColorWindowBack);
        // Four strips, above, below, left and right, surround the control. At size 0 the strip
        // below starts right where the one above ends, so together they demand a blank canvas.
        EXPECT_EQ(CountOtherThan(0, 0, canvas->Width() - 1, at.y - 1, face), 0);
        EXPECT_EQ(CountOtherThan(0, at.y + size, canvas->Width() - 1, canvas->Height() - 1, face),
                  0);
        EXPECT_EQ(CountOtherThan(0, 0, at.x - 1, canvas->Height() - 1, face), 0);
        EXPECT_EQ(CountOtherThan(at.x + size, 0, canvas->Width() - 1, canvas->Height() - 1, face),
                  0);
    }
}

// ---- Goldens ------------------------------------------------------------------------

TEST_F(LabelTest, GoldenAlignments) {
    const u16 w = 120, h = 54;
    for (u32 alignment = 0; alignment <= 5; ++alignment) {
        SCOPED_TRACE(::testing::Message() << "alignment " << alignment);
        const tPoint16 at = GoldenCanvas(w, h);
        tLabel label(at, {w, h}, *stream);
        label.alignment = alignment;
        label.SetText(tString(alignment == kLabelWrapped ? "Wrapped label text" : "Gain 75%"), 0);
        label.Draw(0);
        // The text's ink stands in the corner or the edge its alignment names.
        const i32 l = at.x, r = at.x + w - 1, t = at.y, b = at.y + h - 1;
        const bool right = alignment == kLabelTopRight || alignment == kLabelMiddleRight;
        const bool middle = alignment == kLabelMiddleLeft || alignment == kLabelMiddleRight;
        const i32 half = (l + r) / 2;
        // Top centre is checked in the left half as well, because centred text begins left of the
        // middle column.
        EXPECT_GT(CountOtherThan(right ? half : l, t, right ? r : half, b, Grey(kColorWindowBack)),
                  0);
        if (middle) {
            // Text centred in 54 rows must leave the top 11 rows blank, which tells it from the
            // top alignments.
            EXPECT_EQ(CountOtherThan(l, t, r, t + 10, Grey(kColorWindowBack)), 0);
        } else if (alignment != kLabelWrapped) {
            // Text at the top must leave the last 11 rows blank. The wrapped label is left out,
            // since its further lines may reach down there.
            EXPECT_EQ(CountOtherThan(l, b - 10, r, b, Grey(kColorWindowBack)), 0);
        }
        EXPECT_TRUE(MatchesGolden(*canvas, Golden("alignment_" + std::to_string(alignment))));
    }
}

TEST_F(LabelTest, GoldenInactiveAndNight) {
    {
        const tPoint16 at = GoldenCanvas(100, 30);
        EngravedTextColours();
        tLabel label(at, {100, 30}, *stream);
        // The alignment stays at its top left default, one of those that shadow inactive text, so
        // this golden holds the engraved look.
        label.active = 0;
        label.SetText(tString("Gain 75%"), 0);
        label.Draw(0);
        EXPECT_TRUE(MatchesGolden(*canvas, Golden("inactive")));
    }
    {
        // The scheme is set before the canvas is made, and the corner pixel below checks that the
        // background has the current scheme's face colour.
        UseScheme(kNightScheme);
        const tPoint16 at = GoldenCanvas(100, 30);
        tLabel label(at, {100, 30}, *stream);
        label.alignment = kLabelTopCentre;
        label.SetText(tString("Gain 75%"), 0);
        label.Draw(0);
        EXPECT_EQ(Pixel(0, 0), Grey(kColorWindowBack));
        EXPECT_TRUE(MatchesGolden(*canvas, Golden("night")));
    }
}

TEST_F(LabelTest, GoldenHelpText) {
    for (u16 scheme : {kDayScheme, kNightScheme}) {
        UseScheme(scheme);
        const u16 w = 160, h = 84;
        const tPoint16 at = GoldenCanvas(w, h);
        tHelpText help(at, {w, h}, *stream);
        help.SetText(tString("Press Enter to change the depth alarm, Exit to leave it"), 0);
        help.Draw(0);
        // Four pixels in, the top edge is straight and shows the outline; the corner itself is cut
        // away and keeps the face colour. Both must hold in either scheme.
        EXPECT_EQ(Pixel(at.x + 4, at.y), Grey(kColorCutCornerOutline));
        EXPECT_EQ(Pixel(at.x, at.y), Grey(kColorWindowBack));
        // The name is built without Golden(), so these images carry no label_ prefix:
        // help_text_day and help_text_night.
        EXPECT_TRUE(MatchesGolden(*canvas, std::string("help_text_") +
                                               (scheme == kDayScheme ? "day" : "night")));
    }
}

} // namespace
