// The drawing surface of the control benchmarks: a fresh graphics server with the built-in
// images, a 480 x 480 canvas and an enabled stream on it.
#pragma once

#include "controls/base/control.h"
#include "graphics/images/image_loader.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/server/graphics_server.h"
#include "host/display/screen_buffer.h"

struct tBenchCanvas {
    tGraphicStreamRef stream;
    tResourceHandle canvasHandle;

    tBenchCanvas() {
        GraphicsServer().Reset();
        CreateScreenBuffer();
        LoadBuiltInImages();
        stream.Assign(new tGraphicStream);
        const tCanvasSize size{480, 480};
        const u32 mask = 0;
        const i32 kind = 0;
        const u8 bpp8 = 0;
        tInterfaceGraphics().CreateCanvas(&size, &mask, &kind, &bpp8, &canvasHandle);
        stream->AttachCanvas(canvasHandle);
        stream->SetEnabled(1);
    }
};
