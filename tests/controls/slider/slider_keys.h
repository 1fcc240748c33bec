// The arrow keys as the window hands them to a control: slot 15 Up, 14 Down, 16 Left,
// 17 Right, with down 1 on a press and on each repeat and 0 on the release.
#pragma once

#include "controls/base/enterable_control.h"

enum class tArrow : u8 { Up, Down, Left, Right };

inline u8 SendArrow(tEnterableControl& c, tArrow key, u8 down) {
    switch (key) {
    case tArrow::Up: return c.OnUpKey(down);
    case tArrow::Down: return c.OnDownKey(down);
    case tArrow::Left: return c.OnLeftKey(down);
    case tArrow::Right: return c.OnRightKey(down);
    }
    return 1;
}

// One key event and what it should give: the key's result (0 taken, 1 handed back) and
// the value afterwards.
struct tKeyStep {
    tArrow key;
    u8 down;
    u8 result;
    i16 value;
};
