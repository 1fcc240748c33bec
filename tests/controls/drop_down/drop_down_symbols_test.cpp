// The symbol picker: the cursor wrapping round the grid in all four directions through
// the key driver, SetSymbol found and not found, Exit restoring the kept symbol, cells
// outside the grid, the tool tip's text, and grids without cells (no columns, no rows, no
// cell table) refusing their keys and drawing the box only.
#include "tests/controls/control_fixture.h"
#include "controls/drop_down/drop_down_symbols.h"
#include "lib/text/text_table.h"
#include "tests/controls/key_driver.h"

#include <memory>

namespace {

class DropDownSymbols : public ControlTest {
protected:
    // A 3 x 2 grid whose cell (c, r) holds 100 + 10 r + c.
    tDropDownSymbols& Make(i16 columns = 3, i16 rows = 2) {
        picker = std::make_unique<tDropDownSymbols>(tPoint16{100, 100}, tSize16{60, 24}, *stream, 0, columns, rows,
                                                    u16(22), u16(22), 0u);
        for (i32 r = 0; r < rows; ++r)
            for (i32 c = 0; c < columns; ++c) picker->SetCell(c, r, u32(100 + 10 * r + c));
        return *picker;
    }

    std::unique_ptr<tDropDownSymbols> picker;
};

TEST_F(DropDownSymbols, Construction) {
    tDropDownSymbols& p = Make();
    EXPECT_EQ(p.GetTypeId(), 8u);
    EXPECT_EQ(p.GetSymbol(), 20000u);
    EXPECT_EQ(p.savedSymbol, 20000u);
    EXPECT_EQ(p.row, 0);
    EXPECT_EQ(p.column, 0);
    EXPECT_EQ(p.showCursor, 1);
    EXPECT_EQ(p.dropFlag, 1);
    EXPECT_EQ(p.toolTip, tString("Press ENTER to choose a new waypoint symbol."));
    for (u32 language : {1u, 7u, 40u}) EXPECT_EQ(TextString(language, kTextSymbolPickerToolTip), p.toolTip);
}

TEST_F(DropDownSymbols, TheCursorWrapsInAllFourDirections) {
    tDropDownSymbols& p = Make();
    tKeyDriver window;
    window.Focus(window.Add(&p));
    EXPECT_EQ(window.Press(tKey::Enter), tKeyResult::kTaken);
    ASSERT_EQ(p.editMode, 1);
    const struct {
        tKey key;
        i16 column, row;
    } steps[] = {
        {tKey::Left, 2, 0},  // wraps to the last column
        {tKey::Right, 0, 0}, // and back to the first
        {tKey::Right, 1, 0}, {tKey::Up, 1, 1}, // wraps to the last row
        {tKey::Down, 1, 0},  // and back to the first
        {tKey::Down, 1, 1}, {tKey::Right, 2, 1}, {tKey::Right, 0, 1}, {tKey::Down, 0, 0},
    };
    i32 n = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(n++);
        EXPECT_EQ(window.Press(s.key), tKeyResult::kTaken);
        EXPECT_EQ(p.column, s.column);
        EXPECT_EQ(p.row, s.row);
        EXPECT_EQ(p.GetSymbol(), u32(100 + 10 * s.row + s.column));
    }
    // Held, every down edge moves one cell; the up edge moves nothing.
    window.Hold(tKey::Right, 3);
    EXPECT_EQ(p.column, 1);
}

TEST_F(DropDownSymbols, ExitRestoresTheKeptSymbolAndEnterKeepsTheNewOne) {
    tDropDownSymbols& p = Make();
    p.SetSymbol(111);
    ASSERT_EQ(p.column, 1);
    ASSERT_EQ(p.row, 1);
    tKeyDriver window;
    window.Focus(window.Add(&p));
    window.Press(tKey::Enter);
    window.Press(tKey::Right);
    window.Press(tKey::Down);
    EXPECT_EQ(p.GetSymbol(), 102u);
    EXPECT_EQ(window.Press(tKey::Exit), tKeyResult::kTaken);
    EXPECT_EQ(p.GetSymbol(), 111u);
    EXPECT_EQ(p.column, 1);
    EXPECT_EQ(p.row, 1);
    window.Press(tKey::Enter);
    window.Press(tKey::Left);
    window.Press(tKey::Enter);
    EXPECT_EQ(p.editMode, 0);
    EXPECT_EQ(p.GetSymbol(), 110u);
}

TEST_F(DropDownSymbols, SetSymbolAndCellsOutsideTheGrid) {
    tDropDownSymbols& p = Make();
    p.SetCell(2, 1, 101); // the same id twice: the first row by row wins
    p.SetSymbol(101);
    EXPECT_EQ(p.column, 1);
    EXPECT_EQ(p.row, 0);
    const struct {
        i32 column, row;
    } outside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {32767, 32767}};
    for (const auto& c : outside) {
        p.SetCell(c.column, c.row, 555);
        EXPECT_EQ(p.GetCell(c.column, c.row), 20000u);
    }
    p.SetSymbol(555); // stored nowhere
    EXPECT_EQ(p.GetSymbol(), 10000u);
    EXPECT_EQ(p.column, 0);
    EXPECT_EQ(p.row, 0);
    // Exit after a symbol that was never in the grid keeps the not-found mark.
    p.SetEditMode(1);
    p.OnRightKey(1);
    p.CancelEdit();
    EXPECT_EQ(p.GetSymbol(), 10000u);
}

TEST_F(DropDownSymbols, DrawsNoToolTipWhileOpen) {
    tDropDownSymbols& p = Make();
    MakeCanvas(480, 480);
    stream->SetSchemeColor(5, kColorWindowBack);
    stream->FillRect(0, 0, 479, 479);
    p.SetEditMode(1);
    EXPECT_TRUE(p.DrawToolTip());
    EXPECT_EQ(CountOtherThan(0, 0, 479, 479, Grey(kColorWindowBack)), 0);
    p.SetEditMode(0);
    EXPECT_TRUE(p.DrawToolTip());
    EXPECT_GT(CountOtherThan(0, 0, 479, 479, Grey(kColorWindowBack)), 0);
}

// No columns, no rows, or a cell table the heap cannot hold (32767 x 32767 cells): every
// arrow is refused and leaves the symbol alone, and the picker draws its closed (or open)
// box and nothing else.
TEST_F(DropDownSymbols, GridsWithoutCellsRefuseKeysAndDrawTheBoxOnly) {
    const struct {
        const char* name;
        i16 columns, rows;
    } cases[] = {{"no columns", 0, 4}, {"no rows", 4, 0}, {"negative", -3, -3}, {"no cell table", 32767, 32767}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tDropDownSymbols p({100, 100}, {60, 24}, *stream, 0, c.columns, c.rows, 22, 22, 0);
        EXPECT_FALSE(p.HasCells());
        tKeyDriver window;
        window.Focus(window.Add(&p));
        window.Press(tKey::Enter);
        ASSERT_EQ(p.editMode, 1);
        for (tKey k : {tKey::Up, tKey::Down, tKey::Left, tKey::Right}) {
            EXPECT_EQ(window.Send(k, tKeyEdge::Down), tKeyResult::kRefused);
            EXPECT_EQ(window.Send(k, tKeyEdge::Up), tKeyResult::kTaken);
        }
        EXPECT_EQ(p.GetSymbol(), 20000u);
        p.SetSymbol(0);
        EXPECT_EQ(p.GetSymbol(), 10000u);
        p.SetCell(0, 0, 7);
        EXPECT_EQ(p.GetCell(0, 0), 20000u);
        EXPECT_EQ(p.gridWidth | p.gridHeight, 0);

        // Open and closed: the drawing stays inside the box's rectangle.
        for (u8 open : {1, 0}) {
            p.SetEditMode(open);
            MakeCanvas(480, 480);
            stream->SetSchemeColor(5, kColorWindowBack);
            stream->FillRect(0, 0, 479, 479);
            p.Draw(1);
            const i32 inside = CountOtherThan(p.left - 2, p.top - 2, p.right + 2, p.bottom + 2, Grey(kColorWindowBack));
            EXPECT_GT(inside, 0);
            EXPECT_EQ(CountOtherThan(0, 0, 479, 479, Grey(kColorWindowBack)), inside);
        }
    }
}

} // namespace
