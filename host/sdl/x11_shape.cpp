#include "host/sdl/x11_shape.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include "kernel/trace.h"

#include <climits>

namespace {

// Xlib reports errors later, through a process-wide handler whose default ends the
// process. While the shape is set, errors are counted instead (the window thread is the
// only one that talks to the X server).
int gXErrors = 0;
int CountXError(Display*, XErrorEvent*) {
    ++gXErrors;
    return 0;
}

// Xlib calls the handler with its own state consistent; it may not make requests, and
// this one makes none.
int TraceXError(Display*, XErrorEvent* e) {
    DbgPrintf("X error %u on request %u.%u (resource 0x%lx): ignored", unsigned(e->error_code),
              unsigned(e->request_code), unsigned(e->minor_code), e->resourceid);
    return 0;
}

short Clamp16(int v) { return short(v < SHRT_MIN ? SHRT_MIN : v > SHRT_MAX ? SHRT_MAX : v); }
unsigned short ClampU16(int v) { return (unsigned short)(v < 0 ? 0 : v > USHRT_MAX ? USHRT_MAX : v); }

} // namespace

tX11ShapeResult SetX11WindowShape(SDL_Window* window, const std::vector<tShapeRect>& rects) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return tX11ShapeResult::kNotX11;
    }
    Display* display = info.info.x11.display;
    Window xwindow = info.info.x11.window;
    int eventBase = 0, errorBase = 0;
    if (!display || !XShapeQueryExtension(display, &eventBase, &errorBase)) return tX11ShapeResult::kFailed;

    std::vector<XRectangle> xrects;
    xrects.reserve(rects.size());
    for (const tShapeRect& r : rects) {
        xrects.push_back({Clamp16(r.x), Clamp16(r.y), ClampU16(r.width), ClampU16(r.height)});
    }
    XSync(display, False); // errors from before are not ours
    gXErrors = 0;
    XErrorHandler previous = XSetErrorHandler(&CountXError);
    // An empty list shapes the window to nothing, which is what an empty mask asks for.
    XShapeCombineRectangles(display, xwindow, ShapeBounding, 0, 0, xrects.data(), int(xrects.size()), ShapeSet,
                            Unsorted);
    Bool boundingShaped = False, clipShaped = False;
    int xb = 0, yb = 0, xc = 0, yc = 0;
    unsigned wb = 0, hb = 0, wc = 0, hc = 0;
    Status status = XShapeQueryExtents(display, xwindow, &boundingShaped, &xb, &yb, &wb, &hb, &clipShaped, &xc,
                                       &yc, &wc, &hc); // a round trip: any error has arrived
    XSetErrorHandler(previous);
    if (gXErrors != 0 || !status || !boundingShaped) return tX11ShapeResult::kFailed;
    return tX11ShapeResult::kShaped;
}

void LogX11ErrorsInsteadOfExiting() { XSetErrorHandler(&TraceXError); }
