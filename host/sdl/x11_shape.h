// The skin window's shape on X11, set through the X SHAPE extension: SDL's own
// shaped-window call reports success there without the server ever holding a shape.
#pragma once

#include "host/frontend/shape_rects.h"

#include <vector>

struct SDL_Window;

enum class tX11ShapeResult {
    kShaped,    // the server holds the window's bounding shape
    kNotX11,    // the window is not an X11 window: another route has to shape it
    kFailed,    // X11 without the SHAPE extension, or the server refused the shape
};

// Sets the window's bounding shape (and so where it takes input) to the rectangles, in
// window coordinates, replacing any shape before. Checks with the server that the shape
// is held.
tX11ShapeResult SetX11WindowShape(SDL_Window* window, const std::vector<tShapeRect>& rects);

// Xlib's default error handler ends the process. A request about a window that the
// window system or SDL has just replaced (the switch to the stretched window makes a new
// one) is no reason to turn the unit off: from here on an X error is written to the
// trace and the window goes on.
void LogX11ErrorsInsteadOfExiting();
