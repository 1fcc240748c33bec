/*
 * Intersects a stream's clip rectangle with an area and reports whether anything remains.
 */
#include "controls/base/control_drawing.h"

bool NarrowClip(tGraphicStream& stream, const tRect& area) {
    tRect clip;
    stream.GetClipRect(&clip);
    clip.ClipTo(area);
    if (!clip.IsValid()) return false;
    stream.SetClipRect(clip);
    return true;
}
