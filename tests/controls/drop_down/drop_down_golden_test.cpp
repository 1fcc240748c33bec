// Golden pictures of the drop-down list and the symbol picker in each state drawn
// differently: closed, focused, with a caption, open below and above (with and without the
// focused look), the open symbol grid with its current cell, and one night picture of
// each. Closed boxes stand on a canvas 4 pixels larger than the box; open ones are drawn
// on a screen-sized canvas (where they open depends on the screen) and cut to the box and
// its open part, 4 pixels larger. Pixel probes: the focus frame 2 pixels out, the button
// separator, the arrow image, the open look's edges and corner, the selection band and
// the grid's current cell.
#include "tests/controls/control_fixture.h"
#include "controls/drop_down/drop_down_box.h"
#include "controls/drop_down/drop_down_symbols.h"
#include "controls/drop_down/drop_look.h"

#include <string>
#include <vector>

namespace {

constexpr tSize16 kBoxSize{170, 24};

class DropGolden : public ControlTest {
protected:
    // What a window leaves in the colour slots before its controls draw: 3-D frames in
    // slots 6-9, edit highlights (slot 11) dark with light text (slot 10); at night,
    // when the shade is the lists' background, the highlight is black.
    void WindowSlots() {
        band = GraphicsServer().GreyOfColorId(kColorShade) == Grey(kColorListBack) ? kColorText : kColorShade;
        stream->SetSchemeColor(0, kColorText);
        stream->SetSchemeColor(6, kColorBarShadow);
        stream->SetSchemeColor(7, kColorText);
        stream->SetSchemeColor(8, kColorBarLight);
        stream->SetSchemeColor(9, kColorWindowBack);
        stream->SetSchemeColor(10, kColorHighlightText);
        stream->SetSchemeColor(11, i32(band));
        stream->SetSchemeColor(12, kColorText);
        stream->SetSchemeColor(13, kColorListSlot3);
    }

    // The golden canvas of a closed box; the box's top-left corner.
    tPoint16 ClosedCanvas() {
        const tPoint16 at = GoldenCanvas(kBoxSize.width, kBoxSize.height);
        WindowSlots();
        return at;
    }

    // A screen-sized canvas in the window face.
    void ScreenCanvas() {
        MakeCanvas(480, 480);
        stream->SetSchemeColor(5, kColorWindowBack);
        stream->FillRect(0, 0, 479, 479);
        PrimeWindowSlots();
        WindowSlots();
    }

    // The canvas cut down to (x0, y0)..(x1, y1) grown by the golden margin; `at` moves
    // with it, so that probes may go on in the cut canvas's coordinates.
    void CutTo(i32 x0, i32 y0, i32 x1, i32 y1, i32& dx, i32& dy) {
        x0 -= kGoldenMargin, y0 -= kGoldenMargin, x1 += kGoldenMargin, y1 += kGoldenMargin;
        std::vector<u8> pixels;
        for (i32 y = y0; y <= y1; ++y)
            for (i32 x = x0; x <= x1; ++x) pixels.push_back(Pixel(x, y));
        MakeCanvas(x1 - x0 + 1, y1 - y0 + 1);
        size_t k = 0;
        for (i32 y = 0; y <= y1 - y0; ++y)
            for (i32 x = 0; x <= x1 - x0; ++x) canvas->PutPixel(x, y, pixels[k++]);
        dx = -x0;
        dy = -y0;
    }

    u32 band = kColorShade;

    std::unique_ptr<tDropDownBox> Box(tPoint16 at) {
        auto d = std::make_unique<tDropDownBox>(at, kBoxSize, *stream);
        for (const char* t : {"Metres", "Feet", "Fathoms", "Miles", "Kilometres", "Nautical miles", "Yards"})
            d->AddItem(tString(t));
        d->SetSelection(2);
        return d;
    }

    // The closed box's arrow (image 301) at (right - 13, centreY - 2), its top row full
    // and its tip one pixel wide, in the text colour.
    void ExpectArrow(i32 right, i32 centreY, u8 face) {
        const u8 ink = Grey(kColorText);
        EXPECT_EQ(Pixel(right - 13, centreY - 2), ink);
        EXPECT_EQ(Pixel(right - 5, centreY - 2), ink);
        EXPECT_EQ(Pixel(right - 9, centreY + 2), ink);
        EXPECT_EQ(Pixel(right - 10, centreY + 2), face);
        EXPECT_NE(Pixel(right - 14, centreY - 2), ink);
    }
};

TEST_F(DropGolden, ClosedStates) {
    const struct {
        const char* name;
        u8 focused, focusedLook, caption;
        u16 scheme;
    } cases[] = {
        {"drop_down", 0, 1, 0, kDayScheme},
        {"drop_down_focused", 1, 1, 0, kDayScheme},
        {"drop_down_caption", 1, 1, 1, kDayScheme},
        {"drop_down_focused_night", 1, 1, 0, kNightScheme},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseScheme(c.scheme);
        auto d = Box(ClosedCanvas());
        if (c.caption) {
            d->SetText(tString("Units"), 0);
            d->SetCaptionWidth(40);
        }
        d->SetFocus(c.focused);
        const i32 depth = canvas->StateDepth();
        d->Draw(c.focusedLook);
        EXPECT_EQ(canvas->StateDepth(), depth);
        EXPECT_TRUE(MatchesGolden(*canvas, c.name));

        // The focus frame two pixels out, the outside of it untouched.
        EXPECT_EQ(Pixel(d->left - 2, d->top - 2), c.focused ? Grey(kColorFocus) : Grey(kColorWindowBack));
        EXPECT_EQ(Pixel(d->right + 2, d->bottom), c.focused ? Grey(kColorFocus) : Grey(kColorWindowBack));
        EXPECT_EQ(Pixel(d->left - 3, d->top - 3), Grey(kColorWindowBack));
        // The button separator: upper part to top + 11, lower part from top + 12.
        const i32 sx = d->right - 18;
        EXPECT_EQ(Pixel(sx, d->top + 11), Grey(kColorDropSeparatorTop));
        EXPECT_EQ(Pixel(sx, d->top + 12), Grey(kColorDropSeparatorBottom));
        EXPECT_EQ(Pixel(sx, d->bottom - 1), Grey(kColorDropSeparatorBottom));
        const i32 centreY = d->top + (d->bottom - d->top) / 2;
        if (!c.focused) ExpectArrow(d->right, centreY, Pixel(d->right - 10, centreY + 2));
        // The value text lies between the value part's left + 4 and the separator.
        const i32 valueLeft = d->ValueLeft();
        const u8 face = Pixel(valueLeft + 3, centreY);
        EXPECT_GT(CountOtherThan(valueLeft + 4, centreY - 3, valueLeft + 30, centreY + 3, face), 0);
        // The caption, left of the value part less the gap.
        if (c.caption) {
            EXPECT_GT(CountOtherThan(d->left, d->top + 2, valueLeft - 10, d->bottom - 2, Grey(kColorWindowBack)), 0);
        }
    }
    UseScheme(kDayScheme);
}

// An inactive drop-down looks as an active one: only buttons and radios engrave.
TEST_F(DropGolden, InactiveDrawsAsActive) {
    auto d = Box(ClosedCanvas());
    d->Draw(1);
    std::vector<u8> active;
    for (i32 y = 0; y < canvas->Height(); ++y)
        for (i32 x = 0; x < canvas->Width(); ++x) active.push_back(Pixel(x, y));
    ClosedCanvas();
    d->active = 0;
    d->Draw(1);
    size_t k = 0, differing = 0;
    for (i32 y = 0; y < canvas->Height(); ++y)
        for (i32 x = 0; x < canvas->Width(); ++x) differing += Pixel(x, y) != active[k++];
    EXPECT_EQ(differing, 0u);
}

TEST_F(DropGolden, OpenBelowAndAbove) {
    const struct {
        const char* name;
        i16 top;
        u8 focusedLook;
        bool above;
        u16 scheme;
    } cases[] = {
        {"drop_down_open_below", 60, 1, false, kDayScheme},
        {"drop_down_open_above", 446, 1, true, kDayScheme},
        {"drop_down_open_focused_look_0", 60, 0, false, kDayScheme},
        {"drop_down_open_below_night", 60, 1, false, kNightScheme},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseScheme(c.scheme);
        ScreenCanvas();
        auto d = Box({200, c.top});
        d->SetFocus(1);
        d->SetEditMode(1);
        d->OnDownKey(1); // the list moves on, the box keeps "Fathoms"
        d->OnDownKey(0);
        ASSERT_EQ(d->GetSelection(), 3);
        const tListBox& l = d->list;
        ASSERT_EQ(l.top < d->top, c.above);
        d->Draw(c.focusedLook);
        i32 dx = 0, dy = 0;
        CutTo(l.left < d->left ? l.left : d->left, c.above ? l.top : d->top, d->right, c.above ? d->bottom : l.bottom, dx,
              dy);
        EXPECT_TRUE(MatchesGolden(*canvas, c.name));

        const i32 left = d->left + dx, top = d->top + dy, right = d->right + dx, bottom = d->bottom + dy;
        // The open look: edges in 195 down to top + 10 and 196 below, the top edge, the
        // rounded corner, the separator in 197 and 198; no focus frame.
        EXPECT_EQ(Pixel(left, top + 10), Grey(kColorDropOpenEdgeTop));
        EXPECT_EQ(Pixel(right, top + 11), Grey(kColorDropOpenEdgeBottom));
        EXPECT_EQ(Pixel(left + 20, top), Grey(kColorDropOpenEdgeTop));
        EXPECT_EQ(Pixel(left, top), Grey(kColorPanelTopLeftOuter));
        EXPECT_EQ(Pixel(right - 18, top + 10), Grey(kColorDropOpenSeparatorTop));
        EXPECT_EQ(Pixel(right - 18, top + 11), Grey(kColorDropOpenSeparatorBottom));
        EXPECT_EQ(Pixel(right + 2, top + 5), Grey(kColorWindowBack)) << "no focus frame round an open box";
        // The arrow (image 15) at (right - 13, centreY - 2).
        const i32 centreY = top + (bottom - top) / 2;
        EXPECT_EQ(Pixel(right - 13, centreY - 2), Grey(kColorText));
        EXPECT_EQ(Pixel(right - 9, centreY + 2), Grey(kColorText));
        // The selection band of the list's row 3 across the rows' area: the edit look
        // (slot 11) with the focused look, the plain band (slot 13) without.
        const i32 bandTop = l.top + dy + 2 + (l.selection - l.topItem) * l.rowHeight;
        const u8 bandGrey = c.focusedLook ? Grey(band) : Grey(kColorListSlot3);
        const i32 bx = l.right + dx - 2 - (l.vScroll.enabled ? 15 : 0) - 2;
        EXPECT_EQ(Pixel(bx, bandTop), bandGrey);
        EXPECT_EQ(Pixel(bx, bandTop + l.rowHeight - 1), bandGrey);
        EXPECT_NE(Pixel(bx, bandTop - 1), bandGrey);
        EXPECT_NE(Pixel(bx, bandTop + l.rowHeight), bandGrey);
    }
    UseScheme(kDayScheme);
}

TEST_F(DropGolden, SymbolPicker) {
    const u32 symbols[6] = {28, 29, 34, 35, 48, 49};
    auto make = [&](tPoint16 at) {
        auto p = std::make_unique<tDropDownSymbols>(at, tSize16{70, 26}, *stream, 0, i16(3), i16(2), u16(22), u16(22),
                                                    0u);
        for (i32 i = 0; i < 6; ++i) p->SetCell(i % 3, i / 3, symbols[i]);
        p->SetSymbol(34);
        return p;
    };
    // Closed and focused, the symbol centred left of the button.
    {
        const tPoint16 at = GoldenCanvas(70, 26);
        WindowSlots();
        auto p = make(at);
        p->SetFocus(1);
        p->Draw(1);
        EXPECT_TRUE(MatchesGolden(*canvas, "drop_symbols_focused"));
        // Image 34 (13 x 13) centred between left and right - 18 at the centre line.
        const i32 x = p->left + (p->right - 18 - p->left + 1 - 13) / 2;
        const i32 y = p->top + (p->bottom - p->top) / 2 - 13 / 2;
        EXPECT_GT(CountOtherThan(x, y, x + 12, y + 12, Pixel(x - 1, y + 6)), 0);
        EXPECT_EQ(Pixel(p->left - 2, p->top - 2), Grey(kColorFocus));
    }
    for (u16 scheme : {kDayScheme, kNightScheme}) {
        SCOPED_TRACE(scheme);
        UseScheme(scheme);
        ScreenCanvas();
        auto p = make({200, 100});
        p->SetFocus(1);
        p->SetEditMode(1);
        p->OnDownKey(1); // (2, 1): image 49
        p->OnDownKey(0);
        ASSERT_EQ(p->GetSymbol(), 49u);
        p->Draw(1);
        i32 dx = 0, dy = 0;
        CutTo(p->gridLeft < p->left ? p->gridLeft : p->left, p->top, p->right, p->gridTop + p->gridHeight - 1, dx, dy);
        EXPECT_TRUE(MatchesGolden(*canvas, scheme == kDayScheme ? "drop_symbols_open" : "drop_symbols_open_night"));

        // The grid: double frame (slot 7 outside), the current cell (2, 1) boxed in
        // slot 11 from 4 pixels before it to 3 after, the dot screen on that box.
        const i32 gx = p->gridLeft + dx, gy = p->gridTop + dy;
        EXPECT_EQ(Pixel(gx, gy), Grey(kColorText));
        const i32 cx = gx + 6 + 2 * 26, cy = gy + 6 + 1 * 26;
        EXPECT_EQ(Pixel(cx - 4, cy - 4), Grey(kColorFocus)); // a dot
        EXPECT_EQ(Pixel(cx - 2, cy - 4), Grey(band));        // between the dots
        EXPECT_EQ(Pixel(cx + 22 + 3, cy + 22 + 2), Grey(band));
        EXPECT_NE(Pixel(cx - 5, cy - 2), Grey(band));
        // The box keeps the symbol edit mode began with (34), not the cursor's.
        const i32 x = p->left + dx + (p->right - 18 - p->left + 1 - 13) / 2;
        const i32 y = p->top + dy + (p->bottom - p->top) / 2 - 13 / 2;
        EXPECT_GT(CountOtherThan(x, y, x + 12, y + 12, Pixel(x - 1, y + 6)), 0);
    }
    UseScheme(kDayScheme);
}

} // namespace
