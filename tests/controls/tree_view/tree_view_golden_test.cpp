// Goldens of the tree view and the view box, each on a canvas 4 pixels larger than the
// control filled in the window face: flat lists in the three tick modes, a tree with
// connector lines and signs, the edit-mode band, a caption with its focus box, both bars,
// wrap round the end, night; view box pages of text and images, scrolled, with both bars
// and the focus frame. Probes: the selection band's rows, the tick box, the sign's box,
// the connector line, the thumb's ends, the focus frame.
#include "tests/controls/control_fixture.h"
#include "controls/tree_view/tree_view.h"
#include "controls/view_box/view_box.h"

#include <string>

namespace {

class TreeGolden : public ControlTest {
protected:
    tTreeView& Make(u16 w, u16 h, u8 caption = 0) {
        const tPoint16 at = GoldenCanvas(w, h);
        ListWindowSlots();
        tree = std::make_unique<tTreeView>(at, tSize16{w, h}, *stream, caption, 8);
        return *tree;
    }

    void Redraw(u8 focusedLook) {
        GoldenCanvas(tree->width, tree->height);
        ListWindowSlots();
        tree->Draw(focusedLook);
    }

    // The top row of a shown row's band.
    i32 RowTop(i32 shown) const { return tree->ListTop() + 2 + shown * tree->rowHeight; }

    // A small tree: two parents (the first open) with children, a leaf, one grandchild.
    void FillTree() {
        tTreeView& t = *tree;
        t.AddNode(tString("Waypoints"), 0);        // 0
        t.AddChildNode(0, tString("Harbour"), 0);  // 1
        t.AddChildNode(0, tString("Reef"), 1);     // 2
        t.AddChildNode(0, tString("Wreck"), 0);    // 3
        t.AddChildNode(3, tString("Bow"), 0);      // 4
        t.AddNode(tString("Routes"), 0);           // 5
        t.AddChildNode(5, tString("Home"), 0);     // 6
        t.AddNode(tString("Tracks"), 0);           // 7
        t.SelectNode(4, 0);
        t.SelectRow(0, 0);
    }

    std::unique_ptr<tTreeView> tree;
};

TEST_F(TreeGolden, FlatListsInTheThreeModes) {
    const char* names[] = {"tree_view_mode_0", "tree_view_mode_1", "tree_view_mode_2"};
    for (u32 mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        tTreeView& t = Make(140, 100);
        t.SetMode(mode);
        for (i32 i = 0; i < 5; ++i) t.AddNode(tString(("Item " + std::to_string(i)).c_str()), u8(i == 1 || i == 3));
        t.SetFocus(1);
        t.SelectRow(2, 0);
        t.Draw(1);
        // The band (style 3: slot 13) over the whole selected row.
        const i32 x = t.left + 100;
        EXPECT_EQ(Pixel(x, RowTop(2) - 1), Grey(kColorListBack));
        EXPECT_EQ(Pixel(x, RowTop(2)), Grey(kColorListSlot3));
        EXPECT_EQ(Pixel(x, RowTop(2) + t.rowHeight - 1), Grey(kColorListSlot3));
        EXPECT_EQ(Pixel(x, RowTop(2) + t.rowHeight), Grey(kColorListBack));
        // The tick box of an unticked leaf in modes 0 and 1, none in mode 2; text at +9.
        const i32 boxX = t.left + 2 + 6;
        const i32 ink = CountOtherThan(boxX, RowTop(0), boxX + 2, RowTop(0) + t.rowHeight - 1, Grey(kColorListBack));
        if (mode == 2) {
            EXPECT_EQ(ink, 0);
        } else {
            EXPECT_GT(ink, 0);
        }
        EXPECT_TRUE(NothingOutside(t));
        EXPECT_TRUE(MatchesGolden(*canvas, names[mode]));
    }
}

TEST_F(TreeGolden, ATreeWithLinesAndSignsAndTheEditBand) {
    tTreeView& t = Make(170, 150);
    FillTree();
    t.SetFocus(1);
    t.SetEditMode(1);
    t.SelectRow(4, 0); // Bow, a grandchild
    t.Draw(1);
    EXPECT_EQ(t.visibleRows, 7);
    const i32 innerLeft = t.left + 2;
    // The edit band (style 2: slot 11).
    EXPECT_EQ(Pixel(t.left + 100, RowTop(4)), Grey(kColorText));
    // Waypoints' sign at depth 1: its box centred at xd = innerLeft + 12, row middle.
    const i32 xd = innerLeft + 12;
    const i32 middle0 = RowTop(0) + t.rowHeight / 2;
    EXPECT_EQ(Pixel(xd - 4, middle0), Grey(kColorText)); // the sign box's left edge
    // Its through line down to Routes passes the children's rows at xd.
    EXPECT_EQ(Pixel(xd, RowTop(2) + 1), Grey(kColorText));
    EXPECT_TRUE(NothingOutside(t));
    EXPECT_TRUE(MatchesGolden(*canvas, "tree_view_tree_edit"));

    // Collapsed: the plus sign, fewer rows, drawn without the focused look.
    t.SelectRow(0, 0);
    t.OnLeftKey(1);
    EXPECT_EQ(t.visibleRows, 3);
    Redraw(0);
    EXPECT_EQ(Pixel(t.left + 100, RowTop(0)), Grey(kColorListSlot3));
    EXPECT_TRUE(MatchesGolden(*canvas, "tree_view_tree_collapsed"));
}

TEST_F(TreeGolden, CaptionFocusBoxAndBothBars) {
    tTreeView& t = Make(130, 110, 1);
    t.SetText(tString("Waypoints"), 0);
    for (i32 i = 0; i < 12; ++i)
        t.AddNode(tString(("A waypoint with a long name " + std::to_string(i)).c_str()), u8(i == 4));
    t.SetFocus(1);
    t.SelectRow(5, 1);
    t.Draw(1);
    ASSERT_EQ(t.vScrollBar.enabled, 1);
    ASSERT_EQ(t.hScrollBar.enabled, 1);
    // The caption's focus box (style 2, slot 11) down to the list's top.
    EXPECT_EQ(Pixel(t.right - 3, t.top + 3), Grey(kColorText));
    // The thumb's ends: top edge in slot 7, bottom in slot 6.
    const tScrollBar& v = t.vScrollBar;
    EXPECT_EQ(Pixel(v.left + 7, v.top + v.buttonSize + v.thumbStart), Grey(kColorText));
    EXPECT_EQ(Pixel(v.left + 7, v.top + v.buttonSize + v.thumbEnd), Grey(kColorBarShadow));
    // The corner between the bars in the face colour.
    EXPECT_EQ(Pixel(v.left + 7, t.hScrollBar.top + 7), Grey(kColorWindowBack));
    EXPECT_TRUE(NothingOutside(t));
    EXPECT_TRUE(MatchesGolden(*canvas, "tree_view_caption_bars"));
}

TEST_F(TreeGolden, WrapRoundTheEndAndNight) {
    tTreeView& t = Make(120, 80);
    for (i32 i = 0; i < 8; ++i) t.AddNode(tString(("Row " + std::to_string(i)).c_str()), 0);
    t.SetWrap(1);
    t.SetFocus(1);
    t.OnUpKey(1); // row 0 -> the last row, shown above row 0
    t.OnUpKey(0);
    t.Draw(1);
    EXPECT_EQ(t.selectedRow, 7);
    EXPECT_EQ(t.topRow, 6);
    EXPECT_EQ(Pixel(t.left + 80, RowTop(1)), Grey(kColorListSlot3));
    EXPECT_TRUE(MatchesGolden(*canvas, "tree_view_wrap"));

    UseScheme(kNightScheme);
    tTreeView& n = Make(170, 150);
    stream->SetSchemeColor(13, kColorHighlightText); // a band that stands out at night
    FillTree();
    n.SetFocus(1);
    n.SelectRow(2, 0);
    n.Draw(1);
    EXPECT_EQ(Pixel(n.left + 100, RowTop(2)), Grey(kColorHighlightText));
    EXPECT_NE(Grey(kColorHighlightText), Grey(kColorListBack));
    EXPECT_TRUE(NothingOutside(n));
    EXPECT_TRUE(MatchesGolden(*canvas, "tree_view_night"));
    UseScheme(kDayScheme);
}

class ViewBoxGolden : public ControlTest {
protected:
    tViewBox& Make(u16 w, u16 h, u8 caption = 0) {
        const tPoint16 at = GoldenCanvas(w, h);
        stream->SetSchemeColor(0, kColorText);
        stream->SetSchemeColor(6, kColorBarShadow);
        stream->SetSchemeColor(7, kColorText);
        stream->SetSchemeColor(8, kColorBarLight);
        stream->SetSchemeColor(11, kColorText);
        stream->SetSchemeColor(13, kColorListSlot3);
        box = std::make_unique<tViewBox>(at, tSize16{w, h}, *stream, caption);
        return *box;
    }

    void FillPage() {
        tViewBox& b = *box;
        b.SetHScrollAllowed(0);
        b.AddText(tString("Help"), 1, 0);
        b.AddImage(0, 29, 0, 0);
        b.AddText(tString("Ticked items are shown on the chart."), 1, 30);
        b.AddText(tString(""), 1, 0);
        b.AddImage(0, 49, 0, 4);
        b.AddText(tString("Open a group with Right, close it with Left, and scroll the page with the arrows."), 1,
                  30);
        for (i32 i = 0; i < 8; ++i) b.AddText(tString(("More line " + std::to_string(i)).c_str()), 1, 0);
    }

    std::unique_ptr<tViewBox> box;
};

TEST_F(ViewBoxGolden, APageOfTextAndImagesScrolled) {
    tViewBox& b = Make(160, 110);
    FillPage();
    b.SetFocus(1);
    b.Draw(1);
    ASSERT_EQ(b.vScrollBar.enabled, 1);
    EXPECT_EQ(b.hScrollBar.enabled, 0);
    // The focus frame (style 15, colour id 214) on the control's edge.
    EXPECT_EQ(Pixel(b.left, b.top + 20), Grey(kColorFocus));
    const tScrollBar& v = b.vScrollBar;
    EXPECT_EQ(Pixel(v.left + 7, v.top + v.buttonSize + v.thumbStart), Grey(kColorText));
    EXPECT_TRUE(NothingOutside(b));
    EXPECT_TRUE(MatchesGolden(*canvas, "view_box_page"));

    // Scrolled to the end in edit mode: the pressed thumb.
    b.SetEditMode(1);
    while (b.OnDownKey(1) == 0) {
    }
    GoldenCanvas(b.width, b.height);
    stream->SetSchemeColor(6, kColorBarShadow);
    stream->SetSchemeColor(7, kColorText);
    b.Draw(1);
    EXPECT_EQ(b.vScroll, b.contentHeight - (b.GetViewRect().bottom - b.GetViewRect().top + 1));
    EXPECT_TRUE(NothingOutside(b));
    EXPECT_TRUE(MatchesGolden(*canvas, "view_box_scrolled"));
}

TEST_F(ViewBoxGolden, BothBarsCaptionAndNight) {
    tViewBox& b = Make(150, 100, 1);
    b.SetText(tString("Information"), 0);
    for (i32 i = 0; i < 10; ++i)
        b.AddText(tString(("A long unwrapped line of text number " + std::to_string(i)).c_str()), 1, 0);
    b.OnRightKey(1);
    b.OnDownKey(1);
    b.Draw(1);
    ASSERT_EQ(b.vScrollBar.enabled & b.hScrollBar.enabled, 1);
    EXPECT_EQ(Pixel(b.vScrollBar.left + 7, b.hScrollBar.top + 7), Grey(kColorWindowBack));
    EXPECT_TRUE(NothingOutside(b));
    EXPECT_TRUE(MatchesGolden(*canvas, "view_box_both_bars"));

    UseScheme(kNightScheme);
    tViewBox& n = Make(160, 110);
    FillPage();
    n.SetFocus(1);
    n.Draw(1);
    EXPECT_EQ(Pixel(n.left, n.top + 20), Grey(kColorFocus));
    EXPECT_TRUE(MatchesGolden(*canvas, "view_box_night"));
    UseScheme(kDayScheme);
}

} // namespace
