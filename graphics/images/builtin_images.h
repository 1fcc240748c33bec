// The built-in images: the pixel art of graphics/images/art/, compiled by
// tools/image_compiler into constant tables at build time.
#pragma once

#include "kernel/types.h"

enum class tImageForm : u8 {
    ColorIds,       // rendered through the active scheme (SetImageRef)
    PaletteIndices, // rendered once (SetImage)
};

struct tBuiltInImage {
    u16 group;
    u16 index;
    const char* name;
    tImageForm form;
    u16 width;
    u16 height;
    u16 hotSpotX;
    u16 hotSpotY;
    const u8* pixels;     // width x height bytes, rows packed
    const u16* aliasIds;  // alias ids (kImageAliasBase + entry) naming this image
    u16 aliasCount;
};

struct tBuiltInImageTable {
    const tBuiltInImage* images;
    u32 count;
};

// The compiled manifest (in the build tree).
extern const tBuiltInImageTable kBuiltInImageTable;
