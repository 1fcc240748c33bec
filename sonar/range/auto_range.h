// The automatic range's choice: with the range starting at the surface, the range end
// follows the depth along the ladder of the user's depth unit.
#pragma once

#include "kernel/types.h"

// The new range end in feet for a depth in feet, judged in the unit (0 feet, 1 fathoms,
// 2 metres; another value is feet): none (false) while the present end may stay
// (IsDepthInRangeWindow) or when the ladder's choice is the present end to a tenth of
// the unit; otherwise FindRangeForDepth's range converted back to feet. A depth or end
// that is not finite keeps the present end.
bool NextAutoRangeEnd(f32 rangeEndFeet, f32 depthFeet, u32 unit, f32* newEndFeet);
