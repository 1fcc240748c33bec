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

// The packages above windows/ build some classes themselves: app/ gives the unit table's
// row that starts at (group, firstType) their maker, null restoring the row's own. False
// when no row of the unit table starts there.
bool OverrideWindowClassMaker(u32 group, u32 firstType, tWindowMaker maker);

// The maker in force for a row: the override of a unit table row, else the row's own.
tWindowMaker WindowClassMaker(const tWindowClassRow& row);
