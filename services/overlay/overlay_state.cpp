/*
 * Keeps the overlay flags and the menu's area in one static object behind plain setters and
 * getters, and works out the rectangle a centred menu covers.
 */
#include "services/overlay/overlay_state.h"

#include "windows/menus/menu_geometry.h"
#include "windows/window/window_layer.h"

namespace {

struct tOverlayState {
    bool enabled = true;
    bool displayReady = false;
    bool placementOpen = false;
    bool layoutRequest = false;
    bool menuPublished = false;
    tOverlayRect menuArea{};
};

constinit tOverlayState g_state{};

i32 MenuTitleHeight() {
    const u16 title = LayoutMetrics().titleRowHeight;
    return title;
}

} // namespace

void SetOverlaySwitch(bool on) { g_state.enabled = on; }
bool OverlaySwitch() { return g_state.enabled; }

void SetOverlayDisplayReady(bool ready) { g_state.displayReady = ready; }
bool OverlayDisplayReady() { return g_state.displayReady; }

void SetOverlayPlacementOpen(bool open) { g_state.placementOpen = open; }
bool OverlayPlacementOpen() { return g_state.placementOpen; }

void SetOverlayLayoutRequest(bool request) { g_state.layoutRequest = request; }
bool OverlayLayoutRequest() { return g_state.layoutRequest; }

tOverlayRect MenuCoveredRect(i32 rows) {
    constexpr i32 kScreen = 480;
    // Clamped both ways: -1 counts as no rows, and rows beyond kMenuVisibleRows add no height.
    const i32 shown = rows < 0 ? 0 : rows < kMenuVisibleRows ? rows : kMenuVisibleRows;
    const i32 h = MenuTitleHeight() + shown * kMenuItemHeight + kMenuHelpHeight + 2 * kMenuBorder;
    const i32 w = kMenuWindowWidth;
    const i32 left = (kScreen - w) / 2;
    const i32 top = kScreen > h ? (kScreen - h) / 2 : 0;
    // Edges are inclusive, hence the - 1: a height of 300 gives top 90 and bottom 389. A menu
    // taller than the screen starts at 0 and ends at 479.
    const i32 bottom = top + h - 1 < kScreen - 1 ? top + h - 1 : kScreen - 1;
    return {i16(left), i16(top), i16(left + w - 1), i16(bottom)};
}

void PublishMenuOverlayArea(i32 menuRows) {
    g_state.menuArea = MenuCoveredRect(menuRows);
    g_state.menuPublished = true;
}

// Points into the shared state, so a later publish or reset changes what a held pointer shows.
const tOverlayRect* MenuOverlayArea() { return g_state.menuPublished ? &g_state.menuArea : nullptr; }

void ResetOverlayState() { g_state = tOverlayState{}; }
