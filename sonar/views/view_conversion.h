// What the chart views take from the chart stream, the gain curves and the fish
// tracker: converting copied samples into colours, the channel's background colour and
// the fish symbols over a drawn area.
#pragma once

#include "kernel/types.h"
#include "sonar/views/view_pixels.h"

class tSonarServer;
class tSonarChart;
class tGraphicStream;
struct tChartViewEntry;

// Rows of one column of a derived view that hold copied samples, to be converted in
// place. View rows count from the view's top row; the run is rows first..first+count-1.
struct tViewColumnRun {
    i32 column = 0;    // canvas column
    i32 canvasRow = 0; // canvas row of view row `first`
    i32 first = 0;
    i32 count = 0;
    i32 sourceTop = 0; // parent row of view row 0
    i32 rowShift = 0;  // 2^rowShift parent rows a view row
};

// Converts the run from the column record r (its surface and bottom rows, sensitivity
// and clip floor) as the whole column would be converted, so that drawing a column in
// parts gives the same pixels as drawing it at once.
void ConvertViewRun(tSonarServer& server, const tSonarChart& view, const tViewPixels& pixels,
                    const tViewColumnRun& run, const tChartViewEntry& r);

// The channel's background colour (palette index).
u8 ChannelBackground(const tSonarServer& server, u32 channel);

// The fish symbols of columns first..end (end -1: to the newest) over the view, top
// `topRow`, in canvas rows from `originY` on, `height` rows.
void DrawViewFish(tSonarServer& server, tSonarChart& view, tGraphicStream& stream, i32 firstColumn, i32 endColumn,
                  i32 topRow, i32 originY, i32 height);

// The fish symbol images a primary view's creation builds.
void BuildViewFishSymbols(tSonarServer& server);
