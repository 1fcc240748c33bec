// The image-group operations of tInterfaceGraphics.
#include "graphics/images/image_groups.h"
#include "graphics/interface/interface_graphics.h"

u32 tInterfaceGraphics::SetImageGroupSize(const i32* group, const i32* imageCount,
                                          const i32* aliasCount) {
    return ::SetImageGroupSize(*group, *imageCount, *aliasCount);
}

u32 tInterfaceGraphics::ClearImageGroup(const i32* group) { return ::ClearImageGroup(*group); }

u32 tInterfaceGraphics::RegisterAlias(const i32* group, const i32* index, const i32* aliasId) {
    return ::RegisterAlias(*group, *index, *aliasId);
}

u32 tInterfaceGraphics::SetImage(const i32* group, const i32* index, const tRawImage* image,
                                 const u32* hotSpot) {
    return ::SetImage(*group, *index, *image, *hotSpot);
}

u32 tInterfaceGraphics::SetImageRef(const i32* group, const i32* index, const tRawImage* image,
                                    const u32* hotSpot) {
    return ::SetImageRef(*group, *index, *image, *hotSpot);
}

u32 tInterfaceGraphics::GetImageRef(const i32* group, const i32* index, tRawImage* image) {
    return ::GetImageRef(*group, *index, image);
}

u32 tInterfaceGraphics::GetImageSize(const i32* group, const i32* index, i16* width,
                                     i16* height) {
    return ::GetImageSize(*group, *index, width, height);
}
