// The small types of the window layer: a window's identity, its handle number as the
// window factory gives it, and the events the GroupManager hands a window.
#pragma once

#include "kernel/types.h"

// (group, type): group 1 type 0 the menu window, group 1 type 1 the page chooser, group 2
// alarm windows, group 4 menu items.
struct tWindowIdentity {
    u32 group = 0;
    u32 type = 0;
    bool operator==(const tWindowIdentity&) const = default;
};

// The number the window factory gives a window when it registers it; slot -1 = none.
struct tWindowHandleId {
    i16 slot = -1;
    u16 server = 0;
    u32 serial = 0;
    bool operator==(const tWindowHandleId&) const = default;
};

// Redraw scopes of the GroupManager's redraw requests.
enum : u32 { kRedrawDeferred = 0, kRedrawChanged = 1, kRedrawWholeScreen = 2 };

// Events of the dispatcher (tWindow::HandleEvent). Keys come in pairs: 2k + 1 presses and
// 2k + 2 releases window key index k (0..13).
enum tWindowEvent : u32 {
    kEventActivate = 0,
    kEventFirstKey = 1,
    kEventLastKey = 28,
    // 29-40 are not used.
    // Redraw states; what each means is the GroupManager's, the window records the flags.
    kEventShow = 41,           // visible
    kEventHide = 42,           // hidden
    kEventPaneFocused = 43,    // visible, the focused pane of its page
    kEventPaneUnfocused = 44,  // visible, not the focused pane
    kEventCovered = 45,        // an overlaid window lies over it
    kEventUncovered = 46,      // nothing lies over it
    kEventRedrawWhole = 47,    // the next drawing is of the whole window
    kEventRedrawChanged = 48,  // the next drawing is of what changed
    kEventPaintPending = 49,
    kEventContextMenu = 50,
    kEventGroupEvent = 51,     // options changed, focus cycled, start
};

// Window key indices (event 2k + 1 / 2k + 2).
enum tWindowKey : u32 {
    kWindowKeyUp = 0,
    kWindowKeyDown = 1,
    kWindowKeyLeft = 2,
    kWindowKeyRight = 3,
    kWindowKeyEnter = 4,
    kWindowKeyExit = 5,
    kWindowKeyUnused = 6,
    kWindowKeyPages = 7,
    kWindowKeyMenu = 8,
    kWindowKeyWaypoint = 9,
    kWindowKeyZoomIn = 10,
    kWindowKeyZoomOut = 11,
    kWindowKeyAux = 12,
    kWindowKeyPower = 13,
    kWindowKeyCount = 14,
};

inline constexpr u32 KeyPressEvent(u32 key) { return 2 * key + 1; }
inline constexpr u32 KeyReleaseEvent(u32 key) { return 2 * key + 2; }

// Focus directions of the navigation table.
enum tFocusDirection : u8 { kFocusUp = 0, kFocusDown = 1, kFocusLeft = 2, kFocusRight = 3 };
inline constexpr u16 kNoNeighbour = 0xFFFF;
