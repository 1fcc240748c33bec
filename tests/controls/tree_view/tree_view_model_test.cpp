// A randomised model test of the tree view: adds, child adds, removes, selections, held
// and tapped keys, expand, collapse, presses and ticks in the three modes, with and
// without wrap. After each step the selection and topRow lie in the rows, visibleRows
// equals a recount, tickedCount equals the ticked nodes, the nodes reachable from the
// roots are exactly the model's (no removed node is), and after each key the selection is
// on screen. Runs under asan to catch a removed node still in use.
#include "tree_view_fixture.h"

#include <algorithm>
#include <random>
#include <set>

namespace {

class TreeViewModel : public TreeViewTest {};

TEST_F(TreeViewModel, RandomStepsKeepTheTreeConsistent) {
    std::mt19937 random(25);
    for (i32 round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const u8 wrap = u8(round & 1);
        MakeTree(3 + round % 5, u16(120 + 15 * round));
        tTreeView& t = *tree;
        t.SetMode(u32(round % 3));
        if (round % 3 != 0) t.SetTickLimit(i16(1 + round % 4));
        t.SetWrap(wrap);
        MakeCanvas(480, 480);
        const u32 baseline = HeapBytesInUse();
        std::set<i32> live;
        for (i32 step = 0; step < 500; ++step) {
            const i32 op = i32(random() % 100);
            bool key = false;
            if (op < 18) {
                const i32 id = t.AddNode(Text("root ", step), u8(random() % 4 == 0));
                ASSERT_GE(id, 0);
                live.insert(id);
            } else if (op < 40 && !live.empty()) {
                auto it = live.begin();
                std::advance(it, random() % live.size());
                const i32 id = t.AddChildNode(*it, Text("child ", step), u8(random() % 4 == 0));
                ASSERT_GE(id, 0);
                live.insert(id);
            } else if (op < 50 && !live.empty()) {
                auto it = live.begin();
                std::advance(it, random() % live.size());
                ASSERT_TRUE(t.RemoveNode(*it));
                live.erase(it);
            } else if (op < 53) {
                ASSERT_FALSE(t.RemoveNode(10000 + step));
            } else if (op < 58) {
                t.SelectRow(i32(random() % (t.visibleRows + 6)) - 3, u8(random() % 2));
            } else if (op < 61 && !live.empty()) {
                auto it = live.begin();
                std::advance(it, random() % live.size());
                ASSERT_TRUE(t.SelectNode(*it, u8(random() % 2)));
                ASSERT_EQ(t.GetSelectedId(), *it);
            } else if (op < 68) {
                t.Press(u8(random() % 2));
                key = true;
            } else if (op < 70) {
                t.SetSelectedTicked(u8(random() % 2));
            } else if (op < 71) {
                t.Clear();
                t.SetWrap(wrap);
                live.clear();
                EXPECT_EQ(HeapBytesInUse(), baseline);
            } else {
                const i32 which = i32(random() % 4);
                const i32 presses = 1 + i32(random() % 10);
                for (i32 p = 0; p < presses; ++p) {
                    switch (which) {
                    case 0: t.OnDownKey(1); break;
                    case 1: t.OnUpKey(1); break;
                    case 2: t.OnLeftKey(1); break;
                    default: t.OnRightKey(1); break;
                    }
                    ASSERT_TRUE(t.SelectionOnScreen()) << "key " << which << " sel " << t.selectedRow << " top "
                                                       << t.topRow << " rows " << t.visibleRows;
                }
                t.OnDownKey(0);
                t.OnUpKey(0);
                key = true;
            }
            if (step % 40 == 0) t.Draw(u8(step & 1));

            const i32 rows = t.CountRows();
            ASSERT_EQ(t.visibleRows, rows);
            ASSERT_EQ(t.nodeCount, i32(live.size()));
            if (rows == 0) {
                ASSERT_EQ(t.selectedRow, 0);
                ASSERT_EQ(t.topRow, 0);
            } else {
                ASSERT_LT(t.selectedRow, rows);
                ASSERT_LT(t.topRow, rows);
                if (!wrap) {
                    ASSERT_LE(t.topRow, rows - std::min(rows, std::max(1, t.RowsOnScreen())));
                }
            }
            if (key) {
                ASSERT_TRUE(t.SelectionOnScreen());
            }
            // Every node reachable from the roots is live, once; the ticks are counted.
            std::set<i32> reached;
            i32 ticked = 0;
            for (tTreeNode* n = t.FirstRoot(); n; n = NextNodeInTree(n)) {
                ASSERT_TRUE(reached.insert(n->id).second);
                ASSERT_EQ(n->HasChildren() ? n->FirstChild()->parent : n, n);
                ticked += n->ticked;
            }
            ASSERT_EQ(reached, live);
            ASSERT_EQ(t.tickedCount, ticked);
            // Mode 0 ticks one node at most, and tickedNode is that one.
            if (t.mode == 0) {
                ASSERT_LE(ticked, 1);
                if (t.tickedNode) {
                    ASSERT_EQ(t.tickedNode->ticked, 1);
                }
            }
            if (!live.empty()) {
                ASSERT_EQ(t.flat, u8(t.Roots().Count() == t.nodeCount));
            }
        }
        t.Clear();
        EXPECT_EQ(HeapBytesInUse(), baseline);
    }
}

} // namespace
