// Which class makes the window of an identity: one table of rows {group, type range,
// class name, maker}. An identity that no row covers has no class.
#pragma once

#include "kernel/types.h"
#include "windows/window/window_making.h"
#include "windows/window/window_types.h"

struct tWindowClassRow {
    u32 group = 0;
    u32 firstType = 0;
    u32 lastType = 0;  // inclusive; kAnyWindowType with firstType 0 covers every type
    const char* name = nullptr;
    tWindowMaker maker = nullptr;
};

inline constexpr u32 kAnyWindowType = 0xFFFFFFFFu;

struct tWindowClassTable {
    const tWindowClassRow* rows = nullptr;
    u32 count = 0;
};

// The unit's classes.
const tWindowClassTable& UnitWindowClasses();

// The row covering the identity, null when none does.
const tWindowClassRow* FindWindowClass(const tWindowClassTable& table, const tWindowIdentity& identity);
