// Image groups: the 100 numbered groups of images (icons, symbols, the pictures of
// controls) that the graphics server keeps. Every read or change happens under the
// graphics server's lock (GraphicsServer().Lock()).
//
// An image is stored either as colour ids (a source kept with the record, rendered
// through the active colour scheme and rendered again into a fresh bitmap on every
// scheme change) or as palette indices (rendered once, no source). The operations on
// groups are in image_groups.h.
#pragma once

#include "graphics/canvas/byte_matrix.h"
#include "graphics/images/raw_image.h"
#include "kernel/array.h"
#include "kernel/types.h"

inline constexpr u32 kImageGroupCount = 100;

// Image ids: an index below kImageAliasBase, an alias id kImageAliasBase + k for alias
// entry k, or kNoImage. An alias entry of kNoImage names no image.
inline constexpr i32 kImageAliasBase = 10000;
inline constexpr i32 kNoImage = 20000;
// So that every index and every alias entry can be named by an id.
inline constexpr i32 kMaxImagesInGroup = kImageAliasBase;
inline constexpr i32 kMaxAliasesInGroup = kNoImage - kImageAliasBase;

// The colour byte of a stored image: drawing gives it to image values 2 and 3.
inline constexpr u8 kStoredImageColor = 2;

// One image of a group.
struct tImageRecord {
    // The rendered 4-bpp bitmap; a holder keeps its own counted reference, so a bitmap
    // replaced under the lock stays valid for a drawing in progress.
    tByteMatrixRef rendered;
    // The colour-id image it was rendered from; none for palette-index images.
    tRawImageRef source;
    u16 hotSpotX = 0;
    u16 hotSpotY = 0;
    u8 colorByte = 0; // 0 in an empty record, kStoredImageColor once an image is stored
    u16 checksum = 0; // sum of the source bytes (of the rendered bytes without a source)
};

struct tImageGroup {
    i16 imageCount = 0;
    tArray<tImageRecord> images; // imageCount records
    i16 aliasCount = 0;
    tArray<i32> aliases; // aliasCount image indices (kNoImage: none)
};

// Group 0..99 (null outside).
tImageGroup* ImageGroupAt(u32 group);
