// The screen as a running unit has it: the display options applied (contrast and
// brightness 10), the backlight on, so that the LCD shows its 16 greys as they are, and the
// shared 480 x 480 screen canvas made through the interface.
#pragma once

#include "graphics/interface/interface_graphics.h"
#include "graphics/server/graphics_server.h"

#include <gtest/gtest.h>

// The screen canvas, its handle in `handle`; null when it could not be made.
inline tCanvas* MakeScreenCanvas(tResourceHandle& handle) {
    GraphicsServer().ApplyDisplayOptions(DefaultDisplayOptions());
    tInterfaceGraphics graphics;
    const u8 on = 1;
    EXPECT_EQ(graphics.SetBacklight(&on), 0u);
    const tCanvasSize size{480, 480};
    const u32 mask = 0;
    const i32 kind = kCanvasSharedScreen;
    const u8 deep = 0;
    if (graphics.CreateCanvas(&size, &mask, &kind, &deep, &handle) != 0) return nullptr;
    return CanvasOfHandle(handle);
}
