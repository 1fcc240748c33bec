// The overlay module's global state: the switch the windows copy from record 153, the
// display-ready flag the sonar chart and flasher windows set when they take a data update,
// the placement window's open flag and the layout request flag (nothing sets these two
// yet), and the menu's overlay area.
//
// All of it belongs to the GroupManager task, which runs every window.
#pragma once

#include "services/overlay/overlay_rect.h"

// Overlay display on or off (a copy of record 153 the windows keep up to date); off draws
// nothing. On at start.
void SetOverlaySwitch(bool on);
bool OverlaySwitch();

// Overlays draw only while the sonar side has data to show.
void SetOverlayDisplayReady(bool ready);
bool OverlayDisplayReady();

// While the item placement window is open every draw lays the items out again.
void SetOverlayPlacementOpen(bool open);
bool OverlayPlacementOpen();

// A request to lay the items out again at their next draw.
void SetOverlayLayoutRequest(bool request);
bool OverlayLayoutRequest();

// The menu's overlay area: the part of the screen a window's menu covers, where no overlay
// item is placed. A window publishes it as it opens its menu (with the menu's row count).
void PublishMenuOverlayArea(i32 menuRows);
// The covered area, or null while no menu is published.
const tOverlayRect* MenuOverlayArea();
// The rectangle a menu of `rows` rows covers: the menu window's width and height (its
// title row, at most 10 rows, its help text and frame), centred on the 480 x 480 screen
// as the menu window places itself.
tOverlayRect MenuCoveredRect(i32 rows);

// Everything back to its start (switch on, nothing ready, open, requested or published).
void ResetOverlayState();
