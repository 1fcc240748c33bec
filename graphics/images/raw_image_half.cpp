// Halving a raw image (the fish symbols are registered at half their stored size).
#include "graphics/images/raw_image.h"

bool HalveRawImage(const tRawImage&, tRawImage& out) {
    out = tRawImage();
    return false;
}
