// Drawing helpers shared by the controls.
#pragma once

#include "graphics/stream/graphic_stream.h"
#include "lib/math/geometry_rect.h"

// Narrows the stream's clip rectangle to its overlap with `area`. False, changing
// nothing, when they do not overlap (a canvas would put the edges of an inverted clip
// back in order and draw somewhere else). Callers save the state before and restore it
// after.
bool NarrowClip(tGraphicStream& stream, const tRect& area);
