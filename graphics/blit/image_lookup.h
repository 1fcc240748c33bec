// Looking an image of a group up by id for the blits: under the server lock a copy of
// what drawing needs is taken, with its own reference on the rendered bitmap, so that a
// scheme change swapping the bitmap meanwhile leaves the drawing its old one.
#pragma once

#include "graphics/canvas/byte_matrix.h"
#include "graphics/images/image_group.h"
#include "kernel/types.h"

inline constexpr i32 kImageIdNone = 20000;
inline constexpr i32 kImageIdFirstAlias = 10000;

struct tImageToDraw {
    tByteMatrixRef bitmap;
    u16 hotSpotX = 0;
    u16 hotSpotY = 0;
};

// An id below 10000 indexes the group's images, 10000 + k names alias entry k (whose
// image index, unless 20000, must name an image), 20000 names none. False when the id
// names no image with a rendered bitmap.
bool LookUpImage(const tImageGroup* group, i32 id, tImageToDraw& out);
