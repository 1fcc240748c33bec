// The list box paging through a long list against FreeType rendering the same texts.
//
// Ours: a 20-row list box with its vertical bar over 30,000 items, 100 Down key presses
// near the end, each followed by a full Draw onto a 4-bpp canvas.
// Baseline: for each of those 100 pages, FreeType renders the page's 20 visible texts
// monochrome (FT_LOAD_TARGET_MONO, DejaVu Sans at font 7's 20 pixels, each glyph loaded
// and rendered again: no cache) into a byte buffer.
#include "control_canvas.h"
#include "freetype_text_baseline.h"
#include "ratio.h"

#include "controls/list_box/list_box.h"

#include <string>
#include <vector>

namespace {

constexpr i32 kItems = 30000;
constexpr i32 kRows = 20;
constexpr i32 kPresses = 100;
constexpr i32 kStart = kItems - kPresses - 60;

std::string ItemText(i32 n) { return "Waypoint " + std::to_string(n) + " 12.345 N"; }

struct tListBench : tBenchCanvas {
    tListBox* list = nullptr;

    tListBench() {
        tListBox probe({0, 0}, {10, 10}, *stream, 0, 4);
        list = new tListBox({20, 20}, {300, u16(probe.rowHeight * kRows + 4)}, *stream, 0, 4);
        for (i32 n = 0; n < kItems; ++n) list->AddItem(tString(ItemText(n).c_str()), 1, 0);
        list->SetFocus(1);
        list->SetEditMode(1);
    }
    ~tListBench() {
        delete list;
        stream.Reset();
        canvasHandle.Release();
    }
};

void ListBoxPage(benchmark::State& state) {
    tListBench bench;
    tListBox& list = *bench.list;
    for (auto _ : state) {
        list.SetSelection(kStart, 0);
        list.Draw(1);
        for (i32 i = 0; i < kPresses; ++i) {
            list.OnDownKey(1);
            list.OnDownKey(0);
            list.Draw(1);
        }
    }
    if (list.selection != kStart + kPresses) state.SkipWithError("the list did not move as expected");
}

void FreeTypeText(benchmark::State& state) {
    ffbench::tFreeTypeText ft(300, kRows, 22);
    if (!ft.Ok()) {
        state.SkipWithError("no FreeType or no DejaVu Sans");
        return;
    }
    std::vector<std::string> texts;
    for (i32 n = 0; n < kItems; ++n) texts.push_back(ItemText(n));
    for (auto _ : state) {
        for (i32 page = 0; page <= kPresses; ++page) {
            ft.StartPage();
            const i32 first = kStart + page - (kRows - 1) < 0 ? 0 : kStart + page - (kRows - 1);
            for (i32 r = 0; r < kRows; ++r) ft.Render(texts[size_t(first + r)], r, 4);
            ft.EndPage();
        }
    }
}

BENCHMARK(ListBoxPage)->Unit(benchmark::kMillisecond);
BENCHMARK(FreeTypeText)->Unit(benchmark::kMillisecond);

} // namespace

FF_BENCHMARK_MAIN({"listbox_page", "ListBoxPage", "FreeTypeText", "freetype_text"})
