// Test helpers that ask an X server directly (Xlib and the SHAPE extension): a window's
// bounding shape and a screenshot of the root window. Xlib's macros stay inside
// x_probe.cpp.
#pragma once

#include "kernel/types.h"

#include <string>
#include <vector>

namespace fftest {

struct tShapeExtents {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const tShapeExtents&) const = default;
};

// A connection to one display. X errors (a window SDL replaced meanwhile) are ignored
// instead of ending the test program.
class tXConnection {
public:
    explicit tXConnection(const std::string& name);
    ~tXConnection();
    tXConnection(const tXConnection&) = delete;
    tXConnection& operator=(const tXConnection&) = delete;
    bool Ok() const { return display_ != nullptr; }

    // The window's bounding shape as a mask of width x height bytes (1 inside) and its
    // extents. False when the window has no bounding shape (or is gone).
    bool BoundingShape(unsigned long window, int width, int height, std::vector<u8>& mask, tShapeExtents& extents);

    // The whole root window as packed RGB.
    bool RootShot(std::vector<u8>& rgb, int& width, int& height);

private:
    void* display_ = nullptr;
};

} // namespace fftest
