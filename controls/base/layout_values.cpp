#include "controls/base/layout_values.h"

namespace {
tControlLayoutValues values;
} // namespace

tControlLayoutValues& ControlLayoutValues() { return values; }

void ResetControlLayoutValues() { values = tControlLayoutValues{}; }
