// Showing a canvas: the flush into the screen buffer and drawing straight into it.
#include "graphics/canvas/canvas.h"

#include "host/display/screen_buffer.h"
#include "kernel/trace.h"

// The screen buffer holds 480 x 480 pixels of 4 bits; any other canvas would be read
// past its end or shown garbled.
bool tCanvas::ShowsOnScreen(const char* operation) const {
    if (!Is8bpp() && Width() == kLcdWidth && Height() == kLcdHeight && bitmap_.HasPixels())
        return true;
    DbgPrintf("%s: a %i x %i canvas of %i bpp cannot be shown on the %i x %i screen", operation,
              Width(), Height(), Is8bpp() ? 8 : 4, kLcdWidth, kLcdHeight);
    return false;
}

bool tCanvas::Flush() {
    if (!ShowsOnScreen("Flush")) return false;
    UpdateLcdFrame(bitmap_.data.Get());
    RecomputePixelBase();
    return true;
}

// The canvas's own buffer (if any) is released; the screen's pixels are never counted.
bool tCanvas::AttachScreenPixels() {
    if (!ShowsOnScreen("AttachScreenPixels")) return false;
    bitmap_.data.Assign(GetLcdPixels());
    RecomputePixelBase();
    return true;
}
