// Opening and drawing a 12-row menu against FreeType rendering its texts.
//
// Ours: the menu window (1, 0) opened over a menu of 12 record rows (sub-menus, toggles,
// drop-downs, a value row): its rows made through a window factory, placed, and the whole
// menu drawn once onto a 4-bpp canvas (frame, title, rows with their values and marks, the
// help text); then the window and its rows are released.
// Baseline: FreeType renders the same 14 texts (the title, the 12 row titles and the help
// line) monochrome (DejaVu Sans at 20 pixels, no glyph cache) into a byte buffer.
#include "bench_window_factory.h"
#include "control_canvas.h"
#include "freetype_text_baseline.h"
#include "ratio.h"

#include "graphics/canvas/canvas.h"
#include "windows/menu_server/menu_state.h"
#include "windows/menus/menu_item_records.h"
#include "windows/menus/menu_item_window.h"
#include "windows/menus/menu_window.h"
#include "windows/window/window_making.h"

#include <string>
#include <vector>

namespace {

constexpr u32 kRowTypes[12] = {5003, 5039, 5040, 5041, 5058, 5015, 5042, 5043, 5045, 5049, 5051, 5078};

// The menu's rows are made through the factory.
class tBenchFactory : public tBenchWindowFactory {
public:
    using tBenchWindowFactory::tBenchWindowFactory;
    u32 CreateWindow(const tWindowIdentity& id, tWindowParameters* parameters, tHandle& window) override {
        if (id.group != kMenuRowGroup) return kWindowNoClass;
        return HandOver(MakeMenuItemWindow(Making(id, parameters)), window);
    }
};

struct tMenuBench : tBenchCanvas {
    tMutex lock;
    tBenchFactory factory{&lock, canvasHandle};

    tMenuBench() {
        BuildMenuState();
        SetWindowFactory(&factory);
        tMenuState& menus = MenuState();
        menus.ClearMenuItemEntries();
        menus.ClearMenuEntries();
        for (u32 i = 0; i < 12; ++i) menus.AddMenuItemEntry({kMenuRowGroup, kRowTypes[i]}, u16(i));
        menus.ResetDepth();
    }
    ~tMenuBench() {
        SetWindowFactory(nullptr);
        MenuState().ClearMenuItemEntries();
        stream.Reset();
        canvasHandle.Release();
    }
};

void MenuOpenAndDraw(benchmark::State& state) {
    tMenuBench bench;
    u32 rows = 0;
    for (auto _ : state) {
        tWndMenu* menu = new tWndMenu(bench.factory.Making({1, 0}, nullptr));
        menu->HandleEvent(kEventActivate, 0, 0);
        menu->Redraw();
        rows = menu->RowCount();
        DeleteResourceObject(menu);
    }
    if (rows != 12) state.SkipWithError("the menu did not make its 12 rows");
    // The drawing reached the canvas: the selected row's bar and an unselected row's bar
    // (left of the titles) differ.
    const tCanvas* canvas = bench.stream->Canvas();
    const i32 rowsTop = (480 - (25 + 10 * kMenuItemHeight + kMenuHelpHeight + 4)) / 2 + 25;
    if (!canvas || canvas->GetPixel(100, rowsTop + 2) == canvas->GetPixel(100, rowsTop + kMenuItemHeight + 2))
        state.SkipWithError("the menu was not drawn");
}

void FreeTypeText(benchmark::State& state) {
    ffbench::tFreeTypeText ft(300, 14, 28);
    if (!ft.Ok()) {
        state.SkipWithError("no FreeType or no DejaVu Sans");
        return;
    }
    std::vector<std::string> texts{"Settings"};
    for (u32 type : kRowTypes) texts.push_back(MenuRowText(MenuRecord(type - kMenuRecordTypeBase)->title, 0));
    texts.push_back(MenuRowText(MenuRecord(3)->help, 0));
    for (auto _ : state) {
        ft.StartPage();
        for (size_t r = 0; r < texts.size(); ++r) ft.Render(texts[r], i32(r), 33);
        ft.EndPage();
    }
}

BENCHMARK(MenuOpenAndDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(FreeTypeText)->Unit(benchmark::kMicrosecond);

} // namespace

FF_BENCHMARK_MAIN({"menu_draw", "MenuOpenAndDraw", "FreeTypeText", "freetype"})
