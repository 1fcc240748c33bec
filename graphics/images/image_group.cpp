#include "graphics/images/image_group.h"

namespace {

// Never destroyed: canvases released during exit may still look at them.
tImageGroup* Groups() {
    static auto* groups = new tImageGroup[kImageGroupCount];
    return groups;
}

} // namespace

tImageGroup* ImageGroupAt(u32 group) {
    return group < kImageGroupCount ? Groups() + group : nullptr;
}
