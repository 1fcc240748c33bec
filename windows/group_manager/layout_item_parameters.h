// What a pane of a stored page is created with: the layout item's position and size (in
// the screen's 480 x 480 units), its parameter block, and where it stands in the layout
// store. The GroupManager hands it to the window factory as the creation parameters.
#pragma once

#include "kernel/types.h"
#include "lib/settings/device_ident.h"
#include "windows/window/window_factory_port.h"

class tLayoutItemParameters : public tWindowParameters {
public:
    static constexpr u32 kKind = kWindowParametersLayoutItem;
    u32 Kind() const override { return kKind; }

    u32 group = 0;
    u32 page = 0;
    u32 item = 0;
    u16 x = 0;
    u16 y = 0;
    u16 w = 0;
    u16 h = 0;
    tDeviceDataIdent params;
};
