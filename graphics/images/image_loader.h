// Filling the image groups from tables of images (the built-in ones compiled from
// graphics/images/art/, or a caller's).
#pragma once

#include "graphics/images/builtin_images.h"
#include "kernel/types.h"

// Each group named is grown to hold its highest index and alias entry; each image is
// stored (colour ids with SetImageRef, palette indices with SetImage) with its hot spot,
// and its aliases are registered. Every image is tried; 0 when all went in, else the
// result of the first operation that failed.
u32 LoadImages(const tBuiltInImageTable& table);
// The built-in images; the window factory calls it once the Graphics package is ready.
u32 LoadBuiltInImages();
