// The GroupManager's key table: 19 rows {firmware key code, press event, release event}
// that turn a key of the skin into the pair of window events its dispatcher understands.
// Rows 13-18 are all zero; key code 7 has no row.
#pragma once

#include "kernel/types.h"

struct tKeyRow {
    u32 keyCode;
    u32 pressEvent;
    u32 releaseEvent;
};

inline constexpr u32 kKeyTableRows = 19;
inline constexpr u32 kNoKeyRow = 65535;

// Firmware key codes the GroupManager treats on its own.
inline constexpr u32 kKeyCodeDown = 1;
inline constexpr u32 kKeyCodePower = 11;

extern const tKeyRow kKeyTable[kKeyTableRows];

// The first row of the key code among rows 0-12, or kNoKeyRow.
u32 FindKeyRow(u32 keyCode);
