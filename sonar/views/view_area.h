// Drawing part of a derived view from its parent: the samples copied at the view's
// scale, converted into colours from each column's record, background below the bottom.
#pragma once

#include "kernel/types.h"

class tSonarServer;
class tSonarChart;

// Columns end at `newestDestination` (view canvas) and `newestSource` (parent canvas);
// rows are view rows firstRow..firstRow+rows-1 counted from the view's top row, which
// lies at canvas row `canvasTop`.
struct tViewArea {
    i32 newestDestination = 0;
    i32 newestSource = 0;
    i32 columns = 0;
    i32 firstRow = 0;
    i32 rows = 0;
    i32 canvasTop = 0;
};

// Under the sonar server's mutex; takes the graphics lock for the copy.
void DrawViewArea(tSonarServer& server, const tSonarChart& view, const tViewArea& area);
