// Reaching the selectable and enterable operations of a control the window holds as a
// tControl: by the control's own flags (no RTTI). Null when the control is not one.
#pragma once

#include "controls/base/enterable_control.h"

inline tSelectableControl* AsSelectable(tControl* c) {
    return c && c->selectable ? static_cast<tSelectableControl*>(c) : nullptr;
}

inline tEnterableControl* AsEnterable(tControl* c) {
    return c && c->enterable ? static_cast<tEnterableControl*>(c) : nullptr;
}
