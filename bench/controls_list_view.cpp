// The list view scrolling near the end of a long list against FreeType rendering the same
// texts.
//
// Ours: a 20-row list view of 20,000 rows of stored text cells in three columns with its
// vertical bar, 100 Down key presses near the end, each followed by a full Draw onto a
// 4-bpp canvas.
// Baseline: for each of those 101 pictures, FreeType renders the 60 visible texts at
// their columns monochrome (FT_LOAD_TARGET_MONO, DejaVu Sans at font 7's 20 pixels, each
// glyph loaded and rendered again: no cache) into a byte buffer.
#include "control_canvas.h"
#include "freetype_text_baseline.h"
#include "ratio.h"

#include "controls/list_view/list_view.h"

#include <string>
#include <vector>

namespace {

constexpr i32 kRowCount = 20000;
constexpr i32 kRows = 20;
constexpr i32 kPresses = 100;
constexpr i32 kStart = kRowCount - kPresses - 60;
constexpr i32 kColumns = 3;
constexpr u16 kColumnX[kColumns] = {0, 170, 290};
constexpr u16 kColumnRight[kColumns] = {170, 290, 390};

std::string CellText(i32 row, i32 column) {
    switch (column) {
    case 0: return "Waypoint " + std::to_string(row);
    case 1: return std::to_string(row % 300) + "." + std::to_string(row % 10) + " m";
    default: return "N " + std::to_string(10 + row % 80) + ".345";
    }
}

struct tViewBench : tBenchCanvas {
    tListView* list = nullptr;

    tViewBench() {
        list = new tListView({20, 10}, {410, 100}, *stream, 0);
        for (i32 c = 0; c < kColumns; ++c) list->AddColumn(0, kColumnX[c], kColumnRight[c], 7, nullptr, nullptr, 0);
        list->SetRect({20, 10}, {429, i16(10 + list->rowHeight * kRows + 4 - 1)});
        for (i32 row = 0; row < kRowCount; ++row)
            for (i32 c = 0; c < kColumns; ++c) list->AddCell(c, tString(CellText(row, c).c_str()), 1, 0);
        list->SetFocus(1);
        list->SetEditMode(1);
    }
    ~tViewBench() {
        delete list;
        stream.Reset();
        canvasHandle.Release();
    }
};

void ListViewScroll(benchmark::State& state) {
    tViewBench bench;
    tListView& list = *bench.list;
    if (list.VisibleRows() != kRows) state.SkipWithError("the list does not show 20 rows");
    for (auto _ : state) {
        list.SelectRow(0, 0);
        list.SelectRow(kStart, 0);
        list.Draw(1);
        for (i32 i = 0; i < kPresses; ++i) {
            list.OnDownKey(1);
            list.OnDownKey(0);
            list.Draw(1);
        }
    }
    if (list.selectedRow != kStart + kPresses || list.topRow != kStart + kPresses - (kRows - 1))
        state.SkipWithError("the list did not move as expected");
}

void FreeTypeText(benchmark::State& state) {
    ffbench::tFreeTypeText ft(410, kRows, 22);
    if (!ft.Ok()) {
        state.SkipWithError("no FreeType or no DejaVu Sans");
        return;
    }
    std::vector<std::string> texts;
    for (i32 row = 0; row < kRowCount; ++row)
        for (i32 c = 0; c < kColumns; ++c) texts.push_back(CellText(row, c));
    for (auto _ : state) {
        for (i32 page = 0; page <= kPresses; ++page) {
            ft.StartPage();
            const i32 first = kStart + page - (kRows - 1);
            for (i32 r = 0; r < kRows; ++r)
                for (i32 c = 0; c < kColumns; ++c)
                    ft.Render(texts[size_t(first + r) * kColumns + size_t(c)], r, kColumnX[c] + 4);
            ft.EndPage();
        }
    }
}

BENCHMARK(ListViewScroll)->Unit(benchmark::kMillisecond);
BENCHMARK(FreeTypeText)->Unit(benchmark::kMillisecond);

} // namespace

FF_BENCHMARK_MAIN({"listview_scroll", "ListViewScroll", "FreeTypeText", "freetype_text"})
