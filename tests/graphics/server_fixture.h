// A graphics server and screen buffer as at start, for every test.
#pragma once

#include "graphics/server/graphics_server.h"
#include "host/display/screen_buffer.h"

#include <gtest/gtest.h>

class GraphicsServerTest : public ::testing::Test {
protected:
    GraphicsServerTest() {
        CreateScreenBuffer();
        GraphicsServer().Reset();
    }
    ~GraphicsServerTest() override { GraphicsServer().SetSchemeChangedHook(nullptr); }

    tGraphicsServer& server = GraphicsServer();
};
