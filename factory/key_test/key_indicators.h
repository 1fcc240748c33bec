// The key test's indicators: one per key of the unit but Waypoint and Exit, each named
// by the key operation that lights it, with its label and its place on the screen as the
// key stands on the skin.
#pragma once

#include "kernel/types.h"
#include "lib/math/geometry_rect.h"
#include "lib/text/text_table.h"

// Indicator numbers by key operation.
enum tKeyIndicator : i32 {
    kIndicatorUp = 0,
    kIndicatorDown = 1,
    kIndicatorLeft = 2,
    kIndicatorRight = 3,
    kIndicatorZoomOut = 4,
    kIndicatorZoomIn = 5,
    kIndicatorPages = 6,
    kIndicatorMenu = 7,
    kIndicatorWaypoint = 8, // none is built
    kIndicatorEnter = 9,
    kIndicatorExit = 10,    // none is built
    kIndicatorPower = 11,
    kIndicatorSlots = 12,
};

struct tKeyIndicatorRow {
    tKeyIndicator indicator;
    tTextId label;
    const char* skinKey; // the skin key row whose rectangle places it
};

// The indicators in the order they are built.
inline constexpr tKeyIndicatorRow kKeyIndicatorRows[] = {
    {kIndicatorZoomOut, kTextKeyTestZoomOut, "ZOUT"},   {kIndicatorPages, kTextKeyTestPages, "PAGES"},
    {kIndicatorZoomIn, kTextKeyTestZoomIn, "ZIN"},      {kIndicatorUp, kTextKeyTestUp, "UPARROW"},
    {kIndicatorLeft, kTextKeyTestLeft, "LEFTARROW"},    {kIndicatorRight, kTextKeyTestRight, "RIGHTARROW"},
    {kIndicatorDown, kTextKeyTestDown, "DOWNARROW"},    {kIndicatorMenu, kTextKeyTestMenu, "MENU"},
    {kIndicatorEnter, kTextKeyTestEnter, "ENTER"},      {kIndicatorPower, kTextKeyTestPower, "POWER"},
};
inline constexpr i32 kKeyIndicatorCount = i32(sizeof kKeyIndicatorRows / sizeof kKeyIndicatorRows[0]);

// Where an indicator stands in an area of the screen: the skin keys that have
// indicators, scaled together from their bounding box into `area`, each a pixel short of
// its neighbours. An empty rectangle for a name of no skin key.
tRect KeyIndicatorRect(const char* skinKey, const tRect& area);
