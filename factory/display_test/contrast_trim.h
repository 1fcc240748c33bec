// The display test's contrast trim: Left and Right step the LCD test value down and up,
// by 3 at first and by 3 more on each repeat of a held key (3, 6, 9, 12); a change of
// direction starts at 3 again. The value stays strictly inside -300..300.
#pragma once

#include "kernel/types.h"

inline constexpr i16 kContrastTrimLimit = 300;
// Left moves the value down, Right up.
inline constexpr i16 kTrimDown = 1;
inline constexpr i16 kTrimUp = -1;

struct tContrastTrim {
    u16 step = 0;
    i16 lastDirection = 0;
};

// One press (or repeat) of the key of `direction`: the trim's step and direction move on
// and the new value is returned; a step that would reach the limit leaves the value.
i16 TrimContrast(tContrastTrim& trim, i16 value, i16 direction);
