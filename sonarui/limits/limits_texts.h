// The texts of the custom range dialog: the help of each focus and edit state, and the
// message of a refused pair of limits, in the window's language and depth unit.
#pragma once

#include "kernel/types.h"
#include "lib/text/string.h"
#include "sonarui/limits/limits_rules.h"

// The unit's name in sentences ("feet", "fathoms", "meters").
tString LimitsUnitName(u32 unit, u32 language);
// The help of the control at `focused` (the dialog's indices), `editing` while a number
// is being edited; empty for a focus without help.
tString LimitsHelpText(i32 focused, bool editing, u32 unit, u32 language);
// The error message of a refused check (empty for an accepted one).
tString LimitsErrorText(const tLimitsCheck& refused, u32 unit, u32 language);
