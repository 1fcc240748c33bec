// Image groups: the 100 numbered groups of images (icons, symbols, the pictures of
// controls) that the graphics server keeps. Every read or change happens under the
// graphics server's lock (GraphicsServer().Lock()).
//
// This is the record the canvas selects images from; the group operations (sizing,
// storing and rendering images, aliases, scheme changes) grow it.
#pragma once

#include "graphics/canvas/byte_matrix.h"
#include "kernel/array.h"
#include "kernel/types.h"

inline constexpr u32 kImageGroupCount = 100;

// One image of a group.
struct tImageRecord {
    // The rendered 4-bpp bitmap; a holder keeps its own counted reference, so a bitmap
    // replaced under the lock stays valid for a drawing in progress.
    tByteMatrixRef rendered;
    u16 hotSpotX = 0;
    u16 hotSpotY = 0;
    u8 colorByte = 0; // 0 in an empty record, 2 once an image is stored
    u16 checksum = 0;
};

struct tImageGroup {
    i16 imageCount = 0;
    tArray<tImageRecord> images; // imageCount records
    i16 aliasCount = 0;
    tArray<i32> aliases; // aliasCount image indices
};

// Group 0..99 (null above).
tImageGroup* ImageGroupAt(u32 group);
