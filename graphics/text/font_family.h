// Font families: runs of consecutive font ids that hold fonts, in rising size.
#pragma once

#include "kernel/types.h"

// id - 1 when both it and id hold a font; else -1.
i32 SmallerFontId(i32 id);
// id + 1 when both it and id hold a font; else -1.
i32 LargerFontId(i32 id);
