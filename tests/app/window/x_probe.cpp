/*
 * Reads window shapes and screen pixels back from an X server over one connection, opened in the
 * constructor and closed in the destructor. Each query turns the server's answer into a plain byte
 * array with rows from the top and no padding. Failed requests surface as zero or null results,
 * which the queries turn into false.
 */
#include "x_probe.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

namespace fftest {

namespace {

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Shifts the masked bits down and scales them to 0..255, so any channel depth works: with mask
// 0xF800 the shift is 11 and max 31, and a field of 16 gives 16 * 255 / 31 = 131.
u8 Channel(unsigned long pixel, unsigned long mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    unsigned long max = mask >> shift;
    return u8(((pixel & mask) >> shift) * 255 / max);
}

} // namespace

tXConnection::tXConnection(const std::string& name) {
    display_ = XOpenDisplay(name.c_str());
    // The handler is process-wide, so it outlives this connection.
    XSetErrorHandler(&IgnoreXError);
}

tXConnection::~tXConnection() {
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

bool tXConnection::BoundingShape(unsigned long window, int width, int height, std::vector<u8>& mask,
                                 tShapeExtents& extents) {
    Display* display = static_cast<Display*>(display_);
    if (!display) return false;
    Bool bounding = False, clip = False;
    int xb = 0, yb = 0, xc = 0, yc = 0;
    unsigned wb = 0, hb = 0, wc = 0, hc = 0;
    // An unshaped window also answers successfully, hence the separate test of bounding.
    if (!XShapeQueryExtents(display, window, &bounding, &xb, &yb, &wb, &hb, &clip, &xc, &yc, &wc, &hc) ||
        !bounding) {
        return false;
    }
    extents = {xb, yb, int(wb), int(hb)};
    int count = 0, ordering = 0;
    XRectangle* rects = XShapeGetRectangles(display, window, ShapeBounding, &count, &ordering);
    mask.assign(size_t(width) * size_t(height), 0);
    for (int i = 0; i < count; ++i) {
        const XRectangle& r = rects[i];
        for (int y = r.y; y < r.y + r.height; ++y) {
            for (int x = r.x; x < r.x + r.width; ++x) {
                // Rectangles are relative to the window and may reach outside the mask, so they
                // are clipped here; the extents stay unclipped.
                if (x >= 0 && y >= 0 && x < width && y < height) mask[size_t(y) * size_t(width) + size_t(x)] = 1;
            }
        }
    }
    if (rects) XFree(rects);
    return true;
}

bool tXConnection::RootShot(std::vector<u8>& rgb, int& width, int& height) {
    Display* display = static_cast<Display*>(display_);
    if (!display) return false;
    Window root = DefaultRootWindow(display);
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, root, &a)) return false;
    XImage* image = XGetImage(display, root, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!image) return false;
    width = a.width;
    height = a.height;
    rgb.resize(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            // At width 1600, pixel (2, 1) starts at byte (1600 + 2) * 3 = 4806.
            u8* out = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
            out[0] = Channel(p, image->red_mask);
            out[1] = Channel(p, image->green_mask);
            out[2] = Channel(p, image->blue_mask);
        }
    }
    XDestroyImage(image);
    return true;
}

} // namespace fftest
