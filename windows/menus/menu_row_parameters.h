// What the menu window hands the factory with a row's identity: the row's rectangle and
// the menu window that shows it (which draws it and hands it its keys).
#pragma once

#include "kernel/types.h"
#include "windows/window/window_factory_port.h"

class tWndMenu;

class tMenuRowParameters : public tWindowParameters {
public:
    static constexpr u32 kKind = kWindowParametersMenuRow;
    u32 Kind() const override { return kKind; }

    tWndMenu* menu = nullptr;
    u16 x = 0, y = 0, w = 0, h = 0;
};
