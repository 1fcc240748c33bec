// The read-out block of an overlay item: its value, unit and label texts as the value
// formatter fills them before each draw, and whether the value is absent.
#pragma once

#include "lib/string.h"

struct tDataValueText {
    tString value;
    tString unit;
    tString label;
    u8 absent = 1;
};
