// Shared set-up of the graphics tests: a fresh graphics server and screen buffer, the
// trace lines caught, and canvases made and owned by the test.
#pragma once

#include "graphics/canvas/canvas.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/server/graphics_server.h"
#include "host/display/screen_buffer.h"
#include "tests/support/trace_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GraphicsServer().Reset();
        CreateScreenBuffer();
        trace_.Clear();
    }

    std::vector<std::string> TraceLines() const { return trace_.Lines(); }
    void ClearTraceLines() { trace_.Clear(); }

    // A canvas the test owns (no handle); released by the caller with delete.
    static tCanvas* MakeCanvas(i32 width, i32 height, bool bpp8 = false, i32 kind = 0,
                               bool mask = false) {
        return new tCanvas(width, height, mask, kind, bpp8);
    }

private:
    fftest::tTraceCapture trace_;
};
