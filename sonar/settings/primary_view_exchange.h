// When the two channels swap frequencies, their primary views swap what they hold, so
// that each chart goes on in the pane that showed its frequency.
#pragma once

#include "kernel/types.h"

class tSonarServer;
class tSonarChart;

// Each view takes the other's newest columns with their records, as many as its own
// canvas holds, oldest first from column 0, and writes on after them. Columns it has no
// column for get the background colour and cleared records. Views of different heights
// exchange only their records and positions; their canvases are cleared.
void ExchangePrimaryViews(tSonarServer& s, tSonarChart& a, tSonarChart& b);
