// The list view's keys through the key driver, the list in edit mode: the ends with and
// without wrap, wrap keeping the selection on screen, paging without a visible selection,
// held keys accelerating, Left and Right, an empty list, Exit restoring the row.
#include "tests/controls/key_driver.h"
#include "list_view_fixture.h"

#include <vector>

namespace {

constexpr tKeyResult kTaken = tKeyResult::kTaken;
constexpr tKeyResult kRefused = tKeyResult::kRefused;

class ListViewKeys : public ListViewTest {
protected:
    // The list focused and put into edit mode by Enter.
    tKeyDriver& Window(tListView& l) {
        driver = tKeyDriver();
        driver.Focus(driver.Add(&l));
        driver.Press(tKey::Enter);
        EXPECT_EQ(l.editMode, 1);
        return driver;
    }

    tKeyDriver driver;
};

TEST_F(ListViewKeys, SingleKeysFromEachStart) {
    // Ten rows, four visible, unless `rows` says otherwise.
    const struct {
        const char* name;
        i32 rows;
        u8 wrap, showSelection;
        i32 selected, top;
        tKey key;
        tKeyResult result;
        i32 newSelected, newTop;
    } cases[] = {
        {"down inside the view", 10, 0, 1, 2, 0, tKey::Down, kTaken, 3, 0},
        {"down onto the row below the view", 10, 0, 1, 3, 0, tKey::Down, kTaken, 4, 1},
        {"down on the last row", 10, 0, 1, 9, 6, tKey::Down, kRefused, 9, 6},
        {"up on the first row", 10, 0, 1, 0, 0, tKey::Up, kRefused, 0, 0},
        {"up onto the row above the view", 10, 0, 1, 4, 4, tKey::Up, kTaken, 3, 3},
        {"wrap: up on 0", 10, 1, 1, 0, 0, tKey::Up, kTaken, 9, 8},
        {"wrap: down on 9 at the bottom", 10, 1, 1, 9, 6, tKey::Down, kTaken, 0, 8},
        {"wrap: down on 9 shown above 0", 10, 1, 1, 9, 8, tKey::Down, kTaken, 0, 8},
        {"wrap: down onto the last visible row", 10, 1, 1, 2, 0, tKey::Down, kTaken, 3, 1},
        {"wrap: up onto the first visible row", 10, 1, 1, 4, 3, tKey::Up, kTaken, 3, 2},
        {"wrap: down inside the view", 10, 1, 1, 1, 0, tKey::Down, kTaken, 2, 0},
        {"wrap: all rows shown", 3, 1, 1, 2, 0, tKey::Down, kTaken, 0, 0},
        {"no selection: down pages", 10, 0, 0, 0, 0, tKey::Down, kTaken, 7, 4},
        {"no selection: down to the last page", 10, 0, 0, 0, 4, tKey::Down, kTaken, 9, 6},
        {"no selection: down on the last page", 10, 0, 0, 0, 6, tKey::Down, kRefused, 0, 6},
        {"no selection: up pages", 10, 0, 0, 0, 6, tKey::Up, kTaken, 2, 2},
        {"no selection: up to the first page", 10, 0, 0, 0, 2, tKey::Up, kTaken, 0, 0},
        {"no selection: up on the first page", 10, 0, 0, 0, 0, tKey::Up, kRefused, 0, 0},
        {"no selection, wrap: down round the end", 10, 1, 0, 0, 8, tKey::Down, kTaken, 5, 2},
        {"empty list: down", 0, 0, 1, 0, 0, tKey::Down, kRefused, 0, 0},
        {"empty list: up", 0, 1, 1, 0, 0, tKey::Up, kRefused, 0, 0},
        {"no horizontal bar: left", 10, 0, 1, 5, 3, tKey::Left, kRefused, 5, 3},
        {"no horizontal bar: right", 10, 0, 1, 5, 3, tKey::Right, kRefused, 5, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tListView& l = MakeList(c.rows, 4, c.wrap);
        l.SetShowSelection(c.showSelection);
        l.selectedRow = c.selected;
        l.topRow = c.top;
        tKeyDriver& w = Window(l);
        EXPECT_EQ(w.Press(c.key), c.result);
        EXPECT_EQ(l.topRow, c.newTop);
        if (c.showSelection) {
            EXPECT_EQ(l.selectedRow, c.newSelected);
            EXPECT_TRUE(SelectionOnScreen(l));
        }
    }
}

// Up on 0 goes to 9 and Down from there back to 0, each on screen, round and round.
TEST_F(ListViewKeys, WrapGoesRoundBothWaysOnScreen) {
    tListView& l = MakeList(10, 4, 1);
    tKeyDriver& w = Window(l);
    EXPECT_EQ(w.Press(tKey::Up), kTaken);
    EXPECT_EQ(l.selectedRow, 9);
    EXPECT_TRUE(SelectionOnScreen(l));
    EXPECT_EQ(w.Press(tKey::Down), kTaken);
    EXPECT_EQ(l.selectedRow, 0);
    EXPECT_TRUE(SelectionOnScreen(l));
    for (i32 n = 1; n <= 25; ++n) {
        EXPECT_EQ(w.Press(tKey::Down), kTaken);
        EXPECT_EQ(l.selectedRow, n % 10);
        EXPECT_TRUE(SelectionOnScreen(l));
        // One row stays visible below the selection.
        EXPECT_LE((l.selectedRow - l.topRow + 10) % 10, 2);
    }
    for (i32 n = 1; n <= 25; ++n) {
        w.Press(tKey::Up);
        EXPECT_TRUE(SelectionOnScreen(l));
        EXPECT_GE((l.selectedRow - l.topRow + 10) % 10, 1);
    }
    // Held keys take larger steps and keep the selection on screen too.
    for (tKey k : {tKey::Down, tKey::Up}) {
        l.SetWrap(1);
        const i32 before = l.selectedRow;
        std::vector<tKeyResult> results = w.Hold(k, 12);
        EXPECT_NE(l.selectedRow, before);
        EXPECT_TRUE(SelectionOnScreen(l));
    }
}

TEST_F(ListViewKeys, HeldDownAcceleratesAndReleaseStartsOver) {
    tListView& l = MakeList(100, 6);
    tKeyDriver& w = Window(l);
    // Five single steps, then 2, 3, 4, 5, 5.
    const i32 expected[] = {1, 2, 3, 4, 5, 7, 10, 14, 19, 24};
    w.Send(tKey::Down, tKeyEdge::Down);
    EXPECT_EQ(l.selectedRow, expected[0]);
    for (i32 i = 1; i < 10; ++i) {
        EXPECT_EQ(w.Send(tKey::Down, tKeyEdge::Repeat), kTaken);
        EXPECT_EQ(l.selectedRow, expected[i]) << i;
        EXPECT_TRUE(SelectionOnScreen(l));
    }
    w.Send(tKey::Down, tKeyEdge::Up);
    EXPECT_EQ(l.step, 1);
    w.Press(tKey::Down);
    EXPECT_EQ(l.selectedRow, 25);
    // Up the same way; the last step stops at row 0, then Up is refused.
    const std::vector<tKeyResult> up = w.Hold(tKey::Up, 10);
    EXPECT_EQ(l.selectedRow, 0);
    EXPECT_EQ(up.back(), kTaken); // the key-up half
    EXPECT_EQ(w.Press(tKey::Up), kRefused);
    // Without acceleration a held key moves one row per event.
    l.SetAccelerate(0);
    w.Hold(tKey::Down, 9);
    EXPECT_EQ(l.selectedRow, 10);
}

TEST_F(ListViewKeys, LeftAndRightScrollSideways) {
    list = std::make_unique<tListView>(tPoint16{10, 10}, tSize16{120, 80}, *stream, 0);
    tListView& l = *list;
    l.AddColumn(0, 0, 100, 7, nullptr, nullptr, 0);
    l.AddColumn(0, 100, 200, 7, nullptr, nullptr, 0);
    l.AddCell(0, tString("a"), 1, 0);
    tKeyDriver& w = Window(l);
    l.hScroll = 15;
    EXPECT_EQ(w.Press(tKey::Left), kTaken);
    EXPECT_EQ(l.hScroll, 0);
    EXPECT_EQ(w.Press(tKey::Left), kRefused);
    // By 20 while a whole step is left, then to the end (200 - the 116 shown).
    for (i32 expected : {20, 40, 60, 80, 84}) {
        EXPECT_EQ(w.Press(tKey::Right), kTaken);
        EXPECT_EQ(l.hScroll, expected);
    }
    EXPECT_EQ(w.Press(tKey::Right), kRefused);
}

TEST_F(ListViewKeys, ExitPutsBackTheRowOfTheStart) {
    tListView& l = MakeList(40, 6);
    l.SelectRow(20, 1);
    tKeyDriver& w = Window(l);
    w.Hold(tKey::Down, 8);
    EXPECT_GT(l.selectedRow, 30);
    w.Press(tKey::Exit);
    EXPECT_EQ(l.editMode, 0);
    EXPECT_EQ(l.selectedRow, 20);
    EXPECT_EQ(l.topRow, 17);
    // Outside edit mode the arrows are the window's.
    EXPECT_EQ(w.Press(tKey::Down), tKeyResult::kNotForControl);
    EXPECT_EQ(l.selectedRow, 20);
}

} // namespace
