// A small read-out of one data value in a box: a frame, the label on the first line, the
// value and its unit below ("-.-" when the value is not valid), in the stream's current
// font and colours. The flasher shows the supply voltage with it.
#pragma once

#include "lib/math/geometry_rect.h"
#include "services/data/data_value.h"

class tGraphicStream;

// Draws the value in the user's units (record 4) and the current language.
void DrawDataGauge(tGraphicStream& stream, const tDataValue& value, const tRect& box);
