// The tree view: adds and child adds, removes, ticks in the three modes and the tick
// limit, row selection with and without wrap, and the keys through the key driver (held
// Down, the ends, wrap, expand and collapse, Enter on a node with children, Exit).
#include "tests/controls/key_driver.h"
#include "tree_view_fixture.h"

#include <vector>

namespace {

class TreeView : public TreeViewTest {};

TEST_F(TreeView, ConstructionAndFlatAdds) {
    tTreeView& t = MakeTree(5);
    EXPECT_EQ(t.GetTypeId(), 25u);
    EXPECT_EQ(t.flat, 0);
    EXPECT_EQ(t.tickLimit, 32767);
    EXPECT_EQ(t.rowHeight, RowHeight());
    for (i32 i = 0; i < 5; ++i) EXPECT_EQ(t.AddNode(Text("n", i), 0), i);
    EXPECT_EQ(t.visibleRows, 5);
    EXPECT_EQ(t.nodeCount, 5);
    EXPECT_EQ(t.flat, 1);
    EXPECT_EQ(t.GetSelectedId(), 0);
    EXPECT_FALSE(t.IsSubmenu());
    // A child makes the tree a tree; it is hidden until its parent opens.
    EXPECT_EQ(t.AddChildNode(2, tString("child"), 0), 5);
    EXPECT_EQ(t.flat, 0);
    EXPECT_EQ(t.visibleRows, 5);
    EXPECT_EQ(t.nodeCount, 6);
    EXPECT_EQ(t.CountChildren(2), 1);
    i32 parent = -1;
    EXPECT_TRUE(t.GetParentId(5, parent));
    EXPECT_EQ(parent, 2);
    EXPECT_FALSE(t.GetParentId(2, parent));
    EXPECT_EQ(t.AddChildNode(99, tString("orphan"), 0), -1);
    EXPECT_EQ(t.nodeCount, 6);
    // Later top-level adds keep it a tree.
    t.AddNode(tString("late"), 0);
    EXPECT_EQ(t.flat, 0);
    t.Clear();
    EXPECT_EQ(t.nodeCount, 0);
    EXPECT_EQ(t.visibleRows, 0);
    EXPECT_EQ(t.AddNode(tString("again"), 0), 0); // ids start over
}

TEST_F(TreeView, SelectNodeOpensEveryAncestor) {
    tTreeView& t = MakeTree(4);
    t.AddNode(tString("a"), 0);                   // 0
    t.AddChildNode(0, tString("a.0"), 0);         // 1
    t.AddChildNode(1, tString("a.0.0"), 0);       // 2
    t.AddChildNode(2, tString("a.0.0.0"), 0);     // 3
    t.AddNode(tString("b"), 0);                   // 4
    EXPECT_EQ(t.visibleRows, 2);
    ASSERT_TRUE(t.SelectNode(3, 0));
    EXPECT_EQ(t.visibleRows, 5);
    EXPECT_EQ(t.selectedRow, 3);
    EXPECT_EQ(t.GetSelectedId(), 3);
    EXPECT_FALSE(t.SelectNode(42, 0));
    t.RenameNode(3, tString("renamed"));
    EXPECT_EQ(Str(t.SelectedNode()->text), "renamed");
}

TEST_F(TreeView, RemovingANodeKeepsItsChildrenUnderItsParent) {
    tTreeView& t = MakeTree(10);
    t.AddNode(tString("a"), 0);            // 0
    t.AddChildNode(0, tString("b"), 0);    // 1
    t.AddChildNode(1, tString("c"), 0);    // 2
    t.AddChildNode(1, tString("d"), 0);    // 3
    t.AddChildNode(0, tString("e"), 0);    // 4
    t.SelectNode(2, 0);
    ASSERT_TRUE(t.RemoveNode(1));
    // c and d now follow e under a.
    EXPECT_EQ(t.CountChildren(0), 3);
    std::vector<std::string> order;
    for (tTreeNode* n = t.FindNode(0)->FirstChild(); n; n = n->Next()) order.push_back(Str(n->text));
    EXPECT_EQ(order, (std::vector<std::string>{"e", "c", "d"}));
    i32 parent = -1;
    ASSERT_TRUE(t.GetParentId(2, parent));
    EXPECT_EQ(parent, 0);
    EXPECT_EQ(t.nodeCount, 4);
    EXPECT_EQ(t.visibleRows, t.CountRows());
    EXPECT_FALSE(t.RemoveNode(1));
    // A top-level node's children become top-level nodes: the tree is flat again.
    t.RemoveNode(0);
    EXPECT_EQ(t.Roots().Count(), 3);
    EXPECT_EQ(t.flat, 1);
}

// Mended: removing a ticked node left the single-tick pointer on the freed node and the
// count counting it; removing a collapsed node whose children then showed took one row
// off the count; the selection and the first row were left past the rows.
TEST_F(TreeView, RemovingANodeTakesItsTickAndRecountsTheRows) {
    tTreeView& t = MakeTree(3);
    t.AddNode(tString("ticked"), 1); // 0, ticked in mode 0
    t.AddNode(tString("other"), 0);  // 1
    EXPECT_EQ(t.tickedCount, 1);
    EXPECT_EQ(t.tickedNode, t.FindNode(0));
    ASSERT_TRUE(t.RemoveNode(0));
    EXPECT_EQ(t.tickedNode, nullptr);
    EXPECT_EQ(t.tickedCount, 0);
    tString out;
    EXPECT_TRUE(t.GetSelectedText(out).IsEmpty());
    // Ticking another node must not touch the removed one (asan).
    t.SelectRow(0, 0);
    t.Press(1);
    EXPECT_EQ(t.tickedCount, 1);
    EXPECT_EQ(Str(t.GetSelectedText(out)), "other");

    // A collapsed node with three children: removing it shows them.
    t.Clear();
    t.AddNode(tString("parent"), 0);
    for (i32 i = 0; i < 3; ++i) t.AddChildNode(0, Text("child ", i), 0);
    t.AddNode(tString("last"), 0);
    EXPECT_EQ(t.visibleRows, 2);
    t.SelectRow(1, 0);
    t.RemoveNode(0);
    EXPECT_EQ(t.visibleRows, 4);
    EXPECT_EQ(t.visibleRows, t.CountRows());

    // Removing the rows below the selection and the first row shown keeps both inside.
    t.Clear();
    AddRoots(8);
    t.SelectRow(7, 0);
    EXPECT_EQ(t.topRow, 5);
    for (i32 id = 7; id >= 2; --id) t.RemoveNode(id);
    EXPECT_EQ(t.visibleRows, 2);
    EXPECT_EQ(t.selectedRow, 1);
    EXPECT_EQ(t.topRow, 0);
    EXPECT_EQ(t.GetSelectedId(), 1);
}

TEST_F(TreeView, TicksInTheThreeModes) {
    // Mode 0: ticking row 2, then row 4, leaves row 4 ticked alone.
    tTreeView& t = MakeTree(6);
    AddRoots(6);
    t.SelectRow(2, 0);
    t.Press(1);
    t.SelectRow(4, 0);
    t.Press(1);
    EXPECT_EQ(t.FindNode(2)->ticked, 0);
    EXPECT_EQ(t.FindNode(4)->ticked, 1);
    EXPECT_EQ(t.tickedCount, 1);
    tString out;
    EXPECT_EQ(Str(t.GetSelectedText(out)), "node 4");
    // Unticking empties the text.
    t.Press(0);
    EXPECT_EQ(t.tickedCount, 0);
    EXPECT_TRUE(t.GetSelectedText(out).IsEmpty());

    // Mode 1 with the limit 2: a third tick is refused and empties the text; unticking
    // one lets it in; GetSelectedText answers the selected row.
    t.Clear();
    t.SetMode(1);
    t.SetTickLimit(2);
    AddRoots(4);
    const struct {
        i32 row;
        u8 ticked;
        i16 count;
    } steps[] = {{0, 1, 1}, {1, 1, 2}, {2, 0, 2}, {0, 0, 1}, {2, 1, 2}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.row);
        t.SelectRow(s.row, 0);
        t.Press(1);
        EXPECT_EQ(t.GetSelectedTicked(), s.ticked);
        EXPECT_EQ(t.tickedCount, s.count);
        if (s.row == 2 && !s.ticked) {
            EXPECT_TRUE(t.tickedText.IsEmpty());
        }
        EXPECT_EQ(Str(t.GetSelectedText(out)), "node " + std::to_string(s.row));
    }
}

// Mended: the limit had no first value and gated the single-tick mode too. It starts at
// 32,767 and gates the counting modes only.
TEST_F(TreeView, TheTickLimitStartsHighAndGatesTheCountingModesOnly) {
    const struct {
        u32 mode;
        bool setLimitZero;
        u8 ticked;
    } cases[] = {{1, false, 1}, {2, false, 1}, {0, true, 1}, {1, true, 0}, {2, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.setLimitZero);
        tTreeView& t = MakeTree(4);
        t.SetMode(c.mode);
        if (c.setLimitZero) t.SetTickLimit(0);
        AddRoots(3);
        t.SelectRow(1, 0);
        t.Press(1);
        EXPECT_EQ(t.GetSelectedTicked(), c.ticked);
        EXPECT_EQ(t.tickedCount, c.ticked);
    }
}

TEST_F(TreeView, PressOpensAndClosesANodeWithChildrenWhateverItsArgument) {
    tTreeView& t = MakeTree(6);
    t.AddNode(tString("p"), 0);
    t.AddChildNode(0, tString("c"), 0);
    for (u8 down : {u8(0), u8(1)}) {
        t.Press(down);
        EXPECT_EQ(t.GetSelectedExpanded(), 1);
        EXPECT_EQ(t.visibleRows, 2);
        t.Press(down);
        EXPECT_EQ(t.GetSelectedExpanded(), 0);
        EXPECT_EQ(t.visibleRows, 1);
    }
    EXPECT_EQ(t.tickedCount, 0);
}

// Following without wrap: a row above the view becomes the second row shown, a row at or
// below the last row shown becomes the last; centred: in the middle, the ends kept full.
TEST_F(TreeView, SelectRowFollowsAndCentres) {
    const struct {
        const char* name;
        u8 wrap;
        i32 top;
        i32 row;
        u8 centre;
        i32 selected;
        i32 topAfter;
    } cases[] = {
        {"inside", 0, 0, 2, 0, 2, 0},
        {"onto the last shown", 0, 0, 3, 0, 3, 0},
        {"below", 0, 0, 6, 0, 6, 3},
        {"the last row", 0, 0, 19, 0, 19, 16},
        {"above", 0, 10, 5, 0, 5, 4},
        {"row 0", 0, 10, 0, 0, 0, 0},
        {"past the end", 0, 0, 40, 0, 19, 16},
        {"centred", 0, 0, 10, 1, 10, 8},
        {"centred near the start", 0, 5, 1, 1, 1, 0},
        {"centred near the end", 0, 0, 18, 1, 18, 16},
        {"wrap: onto the last shown", 1, 0, 3, 0, 3, 1},
        {"wrap: onto the first shown", 1, 5, 5, 0, 5, 4},
        // Mended: r - 1 for row 0 is the last row, not 65535.
        {"wrap: row 0 at the top", 1, 0, 0, 0, 0, 19},
        {"wrap: just above the view", 1, 0, 19, 0, 19, 18},
        {"wrap: just below the view", 1, 16, 0, 0, 0, 18},
        {"wrap: centred round the start", 1, 0, 0, 1, 0, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tTreeView& t = MakeTree(4);
        AddRoots(20);
        t.SetWrap(c.wrap);
        t.SetTopRow(u16(c.top));
        EXPECT_EQ(t.topRow, c.top);
        t.SelectRow(c.row, c.centre);
        EXPECT_EQ(t.selectedRow, c.selected);
        EXPECT_EQ(t.topRow, c.topAfter);
        EXPECT_TRUE(t.SelectionOnScreen());
    }
}

class TreeViewKeys : public TreeViewTest {
protected:
    // A focused tree in edit mode, as the window leaves it after Enter.
    tTreeView& Focused(i32 rows, i32 nodes, u8 wrapOn = 0) {
        tTreeView& t = MakeTree(rows);
        AddRoots(nodes);
        t.SetWrap(wrapOn);
        keys = tKeyDriver();
        keys.Add(&t);
        keys.Focus(0);
        EXPECT_EQ(keys.Press(tKey::Enter), tKeyResult::kTaken);
        EXPECT_EQ(t.editMode, 1);
        return t;
    }
    tKeyDriver keys;
};

TEST_F(TreeViewKeys, HeldDownAcceleratesAndReleaseStartsOver) {
    tTreeView& t = Focused(8, 100);
    const i32 expected[] = {1, 2, 3, 4, 5, 7, 10, 14, 19, 24};
    EXPECT_EQ(keys.Send(tKey::Down, tKeyEdge::Down), tKeyResult::kTaken);
    EXPECT_EQ(t.selectedRow, expected[0]);
    for (i32 i = 1; i < 10; ++i) {
        EXPECT_EQ(keys.Send(tKey::Down, tKeyEdge::Repeat), tKeyResult::kTaken);
        EXPECT_EQ(t.selectedRow, expected[i]);
        EXPECT_TRUE(t.SelectionOnScreen());
    }
    EXPECT_EQ(keys.Send(tKey::Down, tKeyEdge::Up), tKeyResult::kTaken);
    EXPECT_EQ(t.step, 1);
    keys.Press(tKey::Down);
    EXPECT_EQ(t.selectedRow, 25);
    // Held Up the same way back: 24, 23, 22, 21, 20, 18, 15, 11, 6, 1, 0 (the last refused
    // by nothing: 1 - 5 stops at row 0).
    const std::vector<tKeyResult> results = keys.Hold(tKey::Up, 10);
    EXPECT_EQ(results.size(), 12u);
    EXPECT_EQ(t.selectedRow, 0);
}

TEST_F(TreeViewKeys, TheEndsWithAndWithoutWrap) {
    const struct {
        const char* name;
        u8 wrap;
        i32 start;
        tKey key;
        tKeyResult result;
        i32 selected;
    } cases[] = {
        {"down on the last row", 0, 9, tKey::Down, tKeyResult::kRefused, 9},
        {"down near the end", 0, 8, tKey::Down, tKeyResult::kTaken, 9},
        {"up on row 0", 0, 0, tKey::Up, tKeyResult::kRefused, 0},
        {"wrap: down on the last row", 1, 9, tKey::Down, tKeyResult::kTaken, 0},
        {"wrap: up on row 0", 1, 0, tKey::Up, tKeyResult::kTaken, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tTreeView& t = Focused(4, 10, c.wrap);
        t.SelectRow(c.start, 0);
        EXPECT_EQ(keys.Press(c.key), c.result);
        EXPECT_EQ(t.selectedRow, c.selected);
        EXPECT_LT(t.topRow, t.visibleRows);
        EXPECT_TRUE(t.SelectionOnScreen());
    }
}

// Wrap mode: a one-row move onto the last row shown scrolls one row, so that a row stays
// visible below the selection; longer moves keep the selection on screen.
TEST_F(TreeViewKeys, WrapScrollsOneRowOntoTheLastRowShown) {
    tTreeView& t = Focused(4, 20, 1);
    keys.Press(tKey::Down);
    keys.Press(tKey::Down);
    EXPECT_EQ(t.selectedRow, 2);
    EXPECT_EQ(t.topRow, 0);
    keys.Press(tKey::Down); // onto the last row shown
    EXPECT_EQ(t.selectedRow, 3);
    EXPECT_EQ(t.topRow, 1);
    const std::vector<tKeyResult> held = keys.Hold(tKey::Down, 30);
    for (tKeyResult r : held) EXPECT_EQ(r, tKeyResult::kTaken);
    EXPECT_TRUE(t.SelectionOnScreen());
    EXPECT_LT(t.topRow, 20);
}

TEST_F(TreeViewKeys, ExpandCollapseAndEnterOnANodeWithChildren) {
    tTreeView& t = MakeTree(6);
    t.AddNode(tString("leaf"), 0);          // 0
    t.AddNode(tString("parent"), 0);        // 1
    t.AddChildNode(1, tString("child"), 0); // 2
    keys.Add(&t);
    keys.Focus(0);
    keys.Press(tKey::Enter);
    ASSERT_EQ(t.editMode, 1);
    // Right on a leaf and Left on a top-level leaf are refused.
    EXPECT_EQ(keys.Press(tKey::Right), tKeyResult::kRefused);
    EXPECT_EQ(keys.Press(tKey::Left), tKeyResult::kRefused);
    keys.Press(tKey::Down);
    EXPECT_TRUE(t.IsSubmenu());
    EXPECT_EQ(keys.Press(tKey::Right), tKeyResult::kTaken);
    EXPECT_EQ(t.visibleRows, 3);
    keys.Press(tKey::Down);
    EXPECT_EQ(t.GetSelectedId(), 2);
    // Left on a child closes its parent and selects it.
    EXPECT_EQ(keys.Press(tKey::Left), tKeyResult::kTaken);
    EXPECT_EQ(t.GetSelectedId(), 1);
    EXPECT_EQ(t.visibleRows, 2);
    // Enter on a node with children opens it (the window's Press (0)), edit mode stays.
    EXPECT_EQ(keys.Press(tKey::Enter), tKeyResult::kTaken);
    EXPECT_EQ(t.GetSelectedExpanded(), 1);
    EXPECT_EQ(t.editMode, 1);
    // Left on the open node closes it; a second Left is refused.
    EXPECT_EQ(keys.Press(tKey::Left), tKeyResult::kTaken);
    EXPECT_EQ(t.GetSelectedExpanded(), 0);
    EXPECT_EQ(keys.Press(tKey::Left), tKeyResult::kRefused);
    // Exit goes back to the row edit mode began on (row 0).
    EXPECT_EQ(keys.Press(tKey::Exit), tKeyResult::kTaken);
    EXPECT_EQ(t.editMode, 0);
    EXPECT_EQ(t.selectedRow, 0);
}

TEST_F(TreeViewKeys, LeftAndRightScrollSidewaysWithTheBar) {
    tTreeView& t = MakeTree(4, 80);
    t.AddNode(tString("A rather long node text that does not fit"), 0);
    keys.Add(&t);
    keys.Focus(0);
    keys.Press(tKey::Enter);
    ASSERT_EQ(t.hScrollBar.enabled, 1);
    const i32 viewWidth = t.width - 4;
    std::vector<i32> offsets;
    while (keys.Press(tKey::Right) == tKeyResult::kTaken) offsets.push_back(t.hScroll);
    ASSERT_FALSE(offsets.empty());
    EXPECT_EQ(offsets[0], 20);
    EXPECT_EQ(offsets.back(), t.contentWidth - viewWidth);
    t.hScroll = 30;
    EXPECT_EQ(keys.Press(tKey::Left), tKeyResult::kTaken);
    EXPECT_EQ(t.hScroll, 10);
    EXPECT_EQ(keys.Press(tKey::Left), tKeyResult::kTaken);
    EXPECT_EQ(t.hScroll, 0);
    EXPECT_EQ(keys.Press(tKey::Left), tKeyResult::kRefused);
}

TEST_F(TreeViewKeys, AnEmptyTreeRefusesTheArrows) {
    tTreeView& t = Focused(4, 0);
    for (tKey k : {tKey::Down, tKey::Up, tKey::Left, tKey::Right}) EXPECT_EQ(keys.Press(k), tKeyResult::kRefused);
    EXPECT_EQ(t.selectedRow, 0);
    EXPECT_EQ(t.GetSelectedId(), 0);
    t.Press(1); // nothing to tick
    EXPECT_EQ(t.tickedCount, 0);
}

} // namespace
