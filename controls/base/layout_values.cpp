/*
 * Holds the one shared set of layout values, constant-initialised before any constructor runs.
 */
#include "controls/base/layout_values.h"

namespace {
constinit tControlLayoutValues values;
} // namespace

tControlLayoutValues& ControlLayoutValues() { return values; }

void ResetControlLayoutValues() { values = tControlLayoutValues{}; }
