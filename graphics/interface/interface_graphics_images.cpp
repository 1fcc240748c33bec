// The image-group operations of tInterfaceGraphics.
#include "graphics/images/image_groups.h"
#include "graphics/interface/interface_failure.h"
#include "graphics/interface/interface_graphics.h"

using graphics_interface::Failed;
using graphics_interface::Given;

// The arguments are dereferenced in the call itself, so the null check has to come first. The free
// function's result goes back unchanged.
u32 tInterfaceGraphics::SetImageGroupSize(const i32* group, const i32* imageCount,
                                          const i32* aliasCount) {
    if (!Given(group, imageCount, aliasCount)) return 1;
    return ::SetImageGroupSize(*group, *imageCount, *aliasCount);
}

u32 tInterfaceGraphics::ClearImageGroup(const i32* group) {
    if (!group) return 1;
    return ::ClearImageGroup(*group);
}

u32 tInterfaceGraphics::RegisterAlias(const i32* group, const i32* index, const i32* aliasId) {
    if (!Given(group, index, aliasId)) return 1;
    return ::RegisterAlias(*group, *index, *aliasId);
}

u32 tInterfaceGraphics::SetImage(const i32* group, const i32* index, const tRawImage* image,
                                 const u32* hotSpot) {
    if (!Given(group, index, image, hotSpot)) return 1;
    return ::SetImage(*group, *index, *image, *hotSpot);
}

u32 tInterfaceGraphics::SetImageRef(const i32* group, const i32* index, const tRawImage* image,
                                    const u32* hotSpot) {
    if (!Given(group, index, image, hotSpot)) return 1;
    return ::SetImageRef(*group, *index, *image, *hotSpot);
}

u32 tInterfaceGraphics::GetImageRef(const i32* group, const i32* index, tRawImage* image) {
    // With a null group or index, *image is reset to an empty tRawImage; when image itself is
    // null, Zero skips it.
    if (!Given(group, index, image)) return Failed(image);
    return ::GetImageRef(*group, *index, image);
}

u32 tInterfaceGraphics::GetImageSize(const i32* group, const i32* index, i16* width, i16* height) {
    if (!Given(group, index, width, height)) return Failed(width, height);
    return ::GetImageSize(*group, *index, width, height);
}

u32 tInterfaceGraphics::SetImageHalfSize(const i32* group, const i32* index, const tRawImage* image,
                                         const u32* hotSpot) {
    if (!Given(group, index, image, hotSpot)) return 1;
    tRawImage half;
    // When halving fails, SetImage is not reached and the call changes nothing in the group.
    if (!HalveRawImage(*image, half)) return 1;
    // The hot spot holds two 16-bit values in one word, and each is halved by itself, rounding
    // down. 0x00070005 gives 2 from the low half and 3 from the high half. Shifting the whole word
    // right by one would give 0x00038002, where the odd bit of the high half has spilled into the
    // low one.
    const u32 spot = PackImageSize((*hotSpot & 0xFFFF) / 2, (*hotSpot >> 16) / 2);
    return ::SetImage(*group, *index, half, spot);
}
