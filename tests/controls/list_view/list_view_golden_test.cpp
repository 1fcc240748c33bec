// Goldens of the list view in each of its looks, each on a canvas 4 pixels larger than
// the list filled in the window face, with pixel probes: the selection band, the header
// line, the scroll bar thumbs, the arrows in both phases, the focus frame.
#include "list_view_fixture.h"

#include "graphics/colors/color_registry.h"

namespace {

class ListViewGolden : public ListViewTest {
protected:
    // A list `w` wide showing `visible` whole rows below its caption and header (when
    // asked), on its golden canvas, with three columns (name, value, unit) of `rows` rows.
    tListView& Make(u16 w, i32 visible, i32 rows, const char* caption = nullptr, bool header = true) {
        list = std::make_unique<tListView>(tPoint16{0, 0}, tSize16{w, 200}, *stream, caption ? 1 : 0);
        if (caption) list->SetText(tString(caption), 0);
        list->AddColumn(0, 0, 110, 7, nullptr, nullptr, 0);
        list->AddColumn(0, 110, 165, 7, nullptr, nullptr, 0);
        list->AddColumn(0, 165, 200, 7, nullptr, nullptr, 0);
        if (header) {
            list->SetColumnHeader(0, tString("Name"));
            list->SetColumnHeader(1, tString("Value"));
            list->SetColumnHeader(2, tString("Unit"));
        }
        for (i32 n = 0; n < rows; ++n) {
            list->AddCell(0, Text(n, "Point "), 1, 0);
            list->AddCell(1, Text(n * 7 % 100, ""), u8(n % 5 != 3), 0);
            list->AddCell(2, tString(n % 2 ? "ft" : "m"), 1, 0);
        }
        const i32 h = 4 + (caption ? list->textHeight + 4 : 0) + (header ? list->headerHeight + 1 : 0) +
                      visible * list->rowHeight;
        const tPoint16 at = GoldenCanvas(w, u16(h));
        ListWindowSlots();
        list->SetRect(at, {i16(at.x + w - 1), i16(at.y + h - 1)});
        return *list;
    }

    i32 BandTop() const {
        const i32 d = (list->selectedRow - list->topRow + list->rowCount) % list->rowCount;
        return list->RowsArea().top + d * list->rowHeight;
    }

    void redraw() {
        GoldenCanvas(list->width, list->height);
        ListWindowSlots();
        list->Draw(1);
    }
};

TEST_F(ListViewGolden, FocusedWithHeaderAndSelectionBand) {
    tListView& l = Make(230, 4, 4);
    l.SetFocus(1);
    l.SelectRow(1, 0);
    l.Draw(1);
    const i32 x = l.left + 3;
    const tRect16 area = l.RowsArea();
    // The header band in the face colour over its line in Shade; the rows below.
    EXPECT_EQ(area.top, l.top + 2 + l.headerHeight + 1);
    EXPECT_EQ(Pixel(x, area.top - 1), Grey(kColorShade));
    EXPECT_EQ(Pixel(x, area.top - 2), Grey(kColorWindowBack));
    EXPECT_EQ(Pixel(x, BandTop() - 1), Grey(kColorListBack));
    EXPECT_EQ(Pixel(x, BandTop()), Grey(kColorListSlot3)); // style 3 in slot 13
    EXPECT_EQ(Pixel(x, BandTop() + l.rowHeight - 1), Grey(kColorListSlot3));
    EXPECT_EQ(Pixel(x, BandTop() + l.rowHeight), Grey(kColorListBack));
    // Text inside the band, of every column.
    for (i32 c = 0; c < 3; ++c) {
        const i32 cx = area.left + l.Column(c)->x;
        EXPECT_GT(CountOtherThan(cx + 2, BandTop(), cx + 30, BandTop() + l.rowHeight - 1, Grey(kColorListSlot3)), 0)
            << c;
    }
    EXPECT_TRUE(NothingOutside(l));
    EXPECT_TRUE(MatchesGolden(*canvas, "list_view_focused_header"));
}

TEST_F(ListViewGolden, EditModeBandAndFocusedLookZero) {
    tListView& l = Make(230, 4, 4);
    l.SetFocus(1);
    l.SetEditMode(1);
    l.SelectRow(2, 0);
    l.Draw(1);
    const i32 x = l.left + 3;
    EXPECT_EQ(Pixel(x, BandTop()), Grey(kColorText)); // style 2 in slot 11
    EXPECT_EQ(Pixel(x, BandTop() + l.rowHeight - 1), Grey(kColorText));
    EXPECT_GT(CountOtherThan(l.left + 4, BandTop(), l.left + 50, BandTop() + l.rowHeight - 1, Grey(kColorText)), 0);
    EXPECT_TRUE(MatchesGolden(*canvas, "list_view_edit_mode"));
    GoldenCanvas(230, l.height);
    ListWindowSlots();
    l.Draw(0);
    EXPECT_EQ(Pixel(x, BandTop()), Grey(kColorListSlot3));
}

TEST_F(ListViewGolden, BothScrollBarsWithAnImageColumn) {
    const tPoint16 at = GoldenCanvas(200, 120);
    ListWindowSlots();
    list = std::make_unique<tListView>(at, tSize16{200, 120}, *stream, 0);
    tListView& l = *list;
    l.AddColumn(1, 0, 28, 7, nullptr, nullptr, 0);
    l.AddColumn(0, 28, 110, 7, nullptr, nullptr, 0);
    l.AddColumn(0, 110, 260, 7, nullptr, nullptr, 0);
    for (i32 n = 0; n < 30; ++n) {
        l.AddImageCell(0, 0, n % 2 ? 29 : 28);
        l.AddCell(1, Text(n, "WP "), 1, 0);
        l.AddCell(2, Text(n * 13, "Depth "), 1, 0);
    }
    l.SetFocus(1);
    l.SelectRow(12, 1);
    l.Draw(1);
    ASSERT_EQ(l.vScrollBar.enabled, 1);
    ASSERT_EQ(l.hScrollBar.enabled, 1);
    // The check box images centred in their column, row by row.
    const tRect16 area = l.RowsArea();
    const i32 imageCentre = area.left + 14;
    EXPECT_GT(CountOtherThan(imageCentre - 3, area.top + 2, imageCentre + 3, area.top + l.rowHeight - 3,
                             Grey(kColorListBack)), 0);
    // The thumbs' ends: the leading edge in slot 7, the trailing one in slot 6.
    const tScrollBar& v = l.vScrollBar;
    EXPECT_EQ(Pixel(v.left + 7, v.top + v.buttonSize + v.thumbStart), Grey(kColorText));
    EXPECT_EQ(Pixel(v.left + 7, v.top + v.buttonSize + v.thumbEnd), Grey(kColorBarShadow));
    EXPECT_GE(v.thumbEnd - v.thumbStart, l.rowHeight);
    const tScrollBar& h = l.hScrollBar;
    EXPECT_EQ(Pixel(h.left + h.buttonSize + h.thumbStart, h.top + 7), Grey(kColorText));
    EXPECT_EQ(Pixel(h.left + h.buttonSize + h.thumbEnd, h.top + 7), Grey(kColorBarShadow));
    EXPECT_EQ(Pixel(v.left + 7, h.top + 7), Grey(kColorWindowBack)); // the corner
    EXPECT_TRUE(NothingOutside(l));
    EXPECT_TRUE(MatchesGolden(*canvas, "list_view_both_bars"));
}

TEST_F(ListViewGolden, ArrowsBlinkAtEveryRedraw) {
    tListView& l = Make(230, 6, 8, nullptr, false);
    l.SetShowArrows(1);
    l.SetShowSelection(1);
    l.SelectRow(2, 0);
    const i32 centre = (l.RowsArea().left + l.RowsArea().right) / 2;
    // The ink in the arrows' boxes above and below the band.
    const auto arrowInk = [&] {
        const u8 back = Grey(kColorListBack);
        return CountOtherThan(centre - 8, BandTop() - 13, centre + 8, BandTop() - 1, back) +
               CountOtherThan(centre - 8, BandTop() + l.rowHeight, centre + 8, BandTop() + l.rowHeight + 12, back);
    };
    l.Draw(1);
    EXPECT_EQ(l.arrowPhase, 0);
    // The stems of both arrows stand at the centre, above and below the band.
    EXPECT_EQ(Pixel(centre, BandTop() - 13), Grey(kColorText));
    EXPECT_EQ(Pixel(centre, BandTop() + l.rowHeight + 12), Grey(kColorText));
    const i32 inkOn = arrowInk();
    EXPECT_TRUE(MatchesGolden(*canvas, "list_view_arrows_on"));
    redraw();
    EXPECT_EQ(l.arrowPhase, 1);
    const i32 inkOff = arrowInk();
    EXPECT_TRUE(MatchesGolden(*canvas, "list_view_arrows_off"));
    redraw();
    EXPECT_EQ(arrowInk(), inkOn);
    // Off looks as a list without arrows.
    l.SetShowArrows(0);
    redraw();
    EXPECT_EQ(arrowInk(), inkOff);
    EXPECT_GT(inkOn, inkOff + 50);
}

TEST_F(ListViewGolden, CaptionFocusFrameAndWrap) {
    tListView& l = Make(230, 4, 10, "Caption");
    l.SetFrameOnFocus(1);
    l.SetFocus(1);
    l.SetWrap(1);
    l.SelectRow(0, 0); // the last row shows above the first
    l.Draw(1);
    EXPECT_EQ(l.topRow, 9);
    // The caption's focus box (style 2 in slot 11) ends one row above the list.
    EXPECT_EQ(Pixel(l.right - 3, l.ListTop() - 1), Grey(kColorText));
    // The focus frame's double outline in the focus colour.
    EXPECT_EQ(Pixel(l.left + 80, l.top), Grey(kColorFocus));
    EXPECT_EQ(Pixel(l.left + 80, l.bottom - 1), Grey(kColorFocus));
    EXPECT_EQ(Pixel(l.left, l.top + 50), Grey(kColorFocus));
    EXPECT_EQ(Pixel(l.left + 3, BandTop()), Grey(kColorListSlot3));
    EXPECT_TRUE(NothingOutside(l));
    EXPECT_TRUE(MatchesGolden(*canvas, "list_view_caption_focus_wrap"));
}

TEST_F(ListViewGolden, NightAndEmpty) {
    UseScheme(kNightScheme);
    tListView& l = Make(230, 4, 6);
    stream->SetSchemeColor(13, kColorHighlightText); // a band that stands out at night
    l.SetFocus(1);
    l.SelectRow(2, 0);
    l.Draw(1);
    EXPECT_EQ(Pixel(l.left + 3, BandTop()), Grey(kColorHighlightText));
    EXPECT_NE(Grey(kColorHighlightText), Grey(kColorListBack));
    EXPECT_TRUE(MatchesGolden(*canvas, "list_view_night"));
    UseScheme(kDayScheme);

    // Empty: the frame, the header and the caption only.
    tListView& e = Make(230, 2, 0, "Empty list");
    e.SetFocus(1);
    e.Draw(1);
    const tRect16 area = e.RowsArea();
    EXPECT_EQ(CountOtherThan(area.left, area.top, area.right, area.bottom, Grey(kColorListBack)), 0);
    EXPECT_GT(CountOtherThan(area.left, area.top - e.headerHeight - 1, area.right, area.top - 2,
                             Grey(kColorWindowBack)), 0);
    EXPECT_TRUE(MatchesGolden(*canvas, "list_view_empty"));
}

// Every colour id the list view draws in has a registry row.
TEST_F(ListViewGolden, ColourIdsHaveRegistryRows) {
    const u32 used[] = {kColorNone,      kColorShade,      kColorListBack,  kColorWindowBack, kColorText,
                        kColorBarLight,  kColorShadowSlot4, kColorShadowSlot14, kColorShadowSlot15,
                        kColorListSlot3, kColorListSlot14, kColorListSlot15, kColorSelectedText, kColorFocus};
    for (u32 id : used) {
        bool found = false;
        for (u32 r = 0; r < kColorRowCount; ++r) found = found || kColorRows[r].id == id;
        EXPECT_TRUE(found) << id;
    }
}

} // namespace
