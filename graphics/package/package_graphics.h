// tPackageGraphics: the Graphics package's client object, its call interface and a
// graphic stream in one, built on the caller's stack (or on the heap for one drawing and
// released after it). It starts without a canvas: drawing calls do nothing until one is
// attached; destruction lets go of the canvas's handle.
#pragma once

#include "graphics/interface/interface_graphics.h"
#include "graphics/stream/graphic_stream.h"

class tPackageGraphics : public tInterfaceGraphics, public tGraphicStream {
public:
    tPackageGraphics() { DetachCanvas(); }
    ~tPackageGraphics() override { DetachCanvas(); }

    // Both bases name these: the interface's take a handle, the stream's use its own.
    using tGraphicStream::AttachScreen;
    using tGraphicStream::GetCanvasSize;
    using tInterfaceGraphics::AttachScreen;
    using tInterfaceGraphics::GetCanvasSize;
};

// Stands where the screen is to be captured to an image file: does nothing.
inline void GraphicsNoOp(u32, u32) {}
