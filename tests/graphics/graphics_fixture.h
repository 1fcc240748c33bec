// Shared set-up of the graphics tests: a fresh graphics server and screen buffer, the
// trace lines caught, and canvases made and owned by the test.
#pragma once

#include "graphics/canvas/canvas.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/server/graphics_server.h"
#include "host/display/screen_buffer.h"
#include "kernel/trace.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GraphicsServer().Reset();
        CreateScreenBuffer();
        Lines().clear();
        SetTraceSink(&Catch);
    }
    void TearDown() override { SetTraceSink(nullptr); }

    static std::vector<std::string> TraceLines() {
        std::lock_guard<std::mutex> guard(LinesLock());
        return Lines();
    }

    static void ClearTraceLines() {
        std::lock_guard<std::mutex> guard(LinesLock());
        Lines().clear();
    }

    // A canvas the test owns (no handle); released by the caller with delete.
    static tCanvas* MakeCanvas(i32 width, i32 height, bool bpp8 = false, i32 kind = 0,
                               bool mask = false) {
        return new tCanvas(width, height, mask, kind, bpp8);
    }

private:
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static std::mutex& LinesLock() {
        static std::mutex lock;
        return lock;
    }
    static void Catch(const char* line) {
        std::lock_guard<std::mutex> guard(LinesLock());
        Lines().push_back(line);
    }
};
