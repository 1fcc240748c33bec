// Goldens of the list box in each of its looks, each on a canvas 4 pixels larger than the
// list filled in the window face, with pixel probes: the selection band's rows, the
// scroll bar thumb's ends, the rows' text colours.
#include "tests/controls/control_fixture.h"
#include "controls/list_box/list_box.h"
#include "graphics/images/image_groups.h"

#include <string>

namespace {

class ListBoxGolden : public ControlTest {
protected:
    tListBox& Make(u16 w, u16 h, u8 captionOnTop = 0) {
        const tPoint16 at = GoldenCanvas(w, h);
        ListWindowSlots();
        list = std::make_unique<tListBox>(at, tSize16{w, h}, *stream, captionOnTop, 4);
        return *list;
    }

    void Fill(i32 n, const char* stem = "Row ") {
        for (i32 i = 0; i < n; ++i) list->AddItem(tString((stem + std::to_string(i)).c_str()), 1, 0);
    }

    // The row of the selection band's top edge inside the list (no caption).
    i32 BandTop() const { return list->ListTop() + 2 + (list->selection - list->topItem) * list->rowHeight; }

    std::unique_ptr<tListBox> list;
};

TEST_F(ListBoxGolden, FocusedWithTheSelectionBand) {
    tListBox& l = Make(120, 80);
    Fill(4);
    l.SetFocus(1);
    l.SetSelection(1, 0);
    l.Draw(1);
    const i32 x = l.left + 60;
    EXPECT_EQ(Pixel(x, BandTop() - 1), Grey(kColorListBack));  // above the band
    EXPECT_EQ(Pixel(x, BandTop()), Grey(kColorListSlot3));      // the band (style 3, slot 13)
    EXPECT_EQ(Pixel(x, BandTop() + l.rowHeight - 1), Grey(kColorListSlot3));
    EXPECT_EQ(Pixel(x, BandTop() + l.rowHeight), Grey(kColorListBack));
    EXPECT_GT(CountOtherThan(l.left + 4, BandTop(), l.left + 40, BandTop() + l.rowHeight - 1, Grey(kColorListSlot3)), 0);
    EXPECT_TRUE(MatchesGolden(*canvas, "list_box_focused"));
}

TEST_F(ListBoxGolden, EditModeAndFocusedLookZero) {
    tListBox& l = Make(120, 80);
    Fill(4);
    l.SetFocus(1);
    l.SetEditMode(1);
    l.SetSelection(2, 0);
    l.Draw(1);
    const i32 x = l.left + 80;
    EXPECT_EQ(Pixel(x, BandTop()), Grey(kColorText)); // style 2: slot 11
    EXPECT_EQ(Pixel(x, BandTop() + l.rowHeight - 1), Grey(kColorText));
    EXPECT_GT(CountOtherThan(l.left + 4, BandTop(), l.left + 40, BandTop() + l.rowHeight - 1, Grey(kColorText)), 0);
    EXPECT_TRUE(MatchesGolden(*canvas, "list_box_edit_mode"));

    GoldenCanvas(120, 80);
    ListWindowSlots();
    l.Draw(0); // in edit mode but drawn without the focused look: the plain band
    EXPECT_EQ(Pixel(x, BandTop()), Grey(kColorListSlot3));
    EXPECT_TRUE(MatchesGolden(*canvas, "list_box_focused_look_0"));
}

TEST_F(ListBoxGolden, BothScrollBars) {
    tListBox& l = Make(130, 90);
    Fill(40, "A row with a long text ");
    l.SetFocus(1);
    l.SetSelection(20, 1);
    l.OnRightKey(1);
    l.Draw(1);
    ASSERT_EQ(l.vScroll.enabled, 1);
    ASSERT_EQ(l.hScroll.enabled, 1);
    // The vertical thumb's ends: top edge in slot 7, bottom edge in slot 6.
    const tScrollBar& v = l.vScroll;
    const i32 tx = v.left + 7;
    EXPECT_EQ(Pixel(tx, v.top + v.buttonSize + v.thumbStart), Grey(kColorText));
    EXPECT_EQ(Pixel(tx, v.top + v.buttonSize + v.thumbEnd), Grey(kColorBarShadow));
    EXPECT_NE(Pixel(tx, v.top + v.buttonSize + v.thumbStart - 1), Grey(kColorText));
    EXPECT_EQ(v.thumbEnd - v.thumbStart, 25);
    const tScrollBar& h = l.hScroll;
    EXPECT_EQ(Pixel(h.left + h.buttonSize + h.thumbStart, h.top + 7), Grey(kColorText));
    EXPECT_EQ(Pixel(h.left + h.buttonSize + h.thumbEnd, h.top + 7), Grey(kColorBarShadow));
    // The corner between the bars in the face colour.
    EXPECT_EQ(Pixel(v.left + 7, h.top + 7), Grey(kColorWindowBack));
    EXPECT_TRUE(MatchesGolden(*canvas, "list_box_both_bars"));
}

TEST_F(ListBoxGolden, CaptionOnTopAndInactiveItems) {
    tListBox& l = Make(120, 90, 1);
    l.SetText(tString("Caption"), 0);
    l.AddItem(tString("Active"), 1, 0);
    l.AddItem(tString("Inactive"), 0, 0);
    l.AddItem(tString("Active again"), 1, 0);
    l.SetFocus(1);
    l.Draw(1);
    // The caption's focus box (style 2, slot 11) from the top to textHeight + 3.
    EXPECT_EQ(Pixel(l.right - 3, l.top + 3), Grey(kColorText));
    EXPECT_EQ(Pixel(l.right - 3, l.top + l.textHeight + 3), Grey(kColorText));
    EXPECT_EQ(Pixel(l.right - 3, l.top + l.textHeight + 6), Grey(kColorListBack));
    EXPECT_TRUE(MatchesGolden(*canvas, "list_box_caption_inactive"));
}

TEST_F(ListBoxGolden, GridWithImages) {
    const i32 group = 0, images = 1, aliases = 3;
    ASSERT_EQ(tInterfaceGraphics().SetImageGroupSize(&group, &images, &aliases), 0u);
    for (i32 k = 0; k < 3; ++k) {
        const i32 index = k == 2 ? 34 : 28 + k, alias = 10000 + k;
        ASSERT_EQ(tInterfaceGraphics().RegisterAlias(&group, &index, &alias), 0u);
    }
    tListBox& l = Make(200, 150);
    l.SetGridMode(1);
    l.SetColumnWidth(64);
    l.SetRowHeight(70);
    const char* names[] = {"Box", "Ticked", "Radio", "Plain"};
    for (i32 i = 0; i < 7; ++i)
        l.AddImageItem(tString(names[i % 4]), 0, i % 4 == 3 ? 0 : u32(10000 + i % 4), 1);
    l.SetFocus(1);
    l.SetSelection(1, 0);
    l.Draw(1);
    EXPECT_EQ(l.columnsPerRow, 3);
    EXPECT_TRUE(MatchesGolden(*canvas, "list_box_grid"));
}

TEST_F(ListBoxGolden, IconRows) {
    tListBox& l = Make(140, 90);
    l.SetIconRows(1);
    l.SetListFont(7);
    l.AddItem(tString("Short"), 1, 0);
    l.AddItem(tString("A longer row"), 1, 0);
    l.AddItem(tString("Mid"), 1, 0);
    l.SetFocus(1);
    l.SetEditMode(1);
    l.SetSelection(1, 0);
    l.Draw(1);
    // Style 4 band around the centred text, not across the whole row.
    EXPECT_EQ(Pixel(l.left + 3, BandTop() + 5), Grey(kColorWindowBack));
    EXPECT_TRUE(MatchesGolden(*canvas, "list_box_icon_rows"));
}

TEST_F(ListBoxGolden, NightAndEmpty) {
    UseScheme(kNightScheme);
    tListBox& l = Make(120, 80);
    stream->SetSchemeColor(13, kColorHighlightText); // a band that stands out at night
    Fill(6);
    l.SetFocus(1);
    l.SetSelection(3, 0);
    l.Draw(1);
    EXPECT_EQ(Pixel(l.left + 60, BandTop()), Grey(kColorHighlightText));
    EXPECT_NE(Grey(kColorHighlightText), Grey(kColorListBack));
    EXPECT_TRUE(MatchesGolden(*canvas, "list_box_night"));
    UseScheme(kDayScheme);

    tListBox& e = Make(120, 40);
    e.SetFocus(1);
    e.Draw(1);
    // The frame only: nothing inside but the list background.
    EXPECT_EQ(CountOtherThan(e.left + 3, e.top + 3, e.right - 3, e.bottom - 3, Grey(kColorListBack)), 0);
    EXPECT_TRUE(MatchesGolden(*canvas, "list_box_empty"));
}

} // namespace
