// The graphics server's operations on the image groups (image_group.h). Each runs under
// the server lock and returns 0 when done; a group, index or alias id outside its table
// changes nothing and gives the result listed.
#pragma once

#include "graphics/images/raw_image.h"
#include "kernel/types.h"

// Grows the group to `imageCount` records and `aliasCount` alias entries, keeping what is
// there (new records empty, new alias entries kNoImage); a count no larger than the
// present one leaves that table as it is. 1 for a group outside 0..99, a count above
// kMaxImagesInGroup / kMaxAliasesInGroup, or a heap that cannot hold the tables.
u32 SetImageGroupSize(i32 group, i32 imageCount, i32 aliasCount);
// Both counts 0, both tables released. 1 for a group outside 0..99.
u32 ClearImageGroup(i32 group);
// Alias entry aliasId - kImageAliasBase := index. 3 bad group, 2 index outside the
// group's images, 1 alias id outside the group's alias entries.
u32 RegisterAlias(i32 group, i32 index, i32 aliasId);

// Results of the image stores and reads.
inline constexpr u32 kImageBadIndex = 1;
inline constexpr u32 kImageBadGroup = 2;
inline constexpr u32 kImageNotRendered = 3; // heap exhausted or wider than a bitmap holds

// Stores a palette-index image, rendered once. An image of width or height 0 stores
// nothing (0, before any other check). Hot spot: x in the low 16 bits, y in the high.
u32 SetImage(i32 group, i32 index, const tRawImage& image, u32 packedHotSpot);
// Stores a colour-id image as the record's source (sharing its bytes) and renders it
// through the active scheme; scheme changes render it again. An empty image stores
// nothing (0).
u32 SetImageRef(i32 group, i32 index, const tRawImage& image, u32 packedHotSpot);
// The record's source, sharing its bytes; an empty image and 1 when the record has none.
u32 GetImageRef(i32 group, i32 index, tRawImage* image);
// The rendered bitmap's size; (0, 0) and 2 (bad group) or 1 (bad index, nothing stored).
u32 GetImageSize(i32 group, i32 index, i16* width, i16* height);

// Renders every colour-id image again, each into a fresh bitmap swapped into its record,
// so that a drawing holding the old bitmap finishes with it. Called on a scheme change.
void RenderAllImages();
// Registers RenderAllImages as the server's scheme-changed hook (done by every store of
// a colour-id image, so that no caller has to remember it).
void InstallImageRendering();

// Every group empty, as at start (tests, and a server reset).
void ClearAllImageGroups();
