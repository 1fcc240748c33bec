/*
 * Holds the single table of image groups, built by BuildImageGroups, and hands out range-checked
 * pointers into it.
 */
#include "graphics/images/image_group.h"

#include "graphics/graphics_globals.h"
#include "kernel/global_object.h"

namespace {

struct tImageGroups {
    tImageGroup groups[kImageGroupCount];
};
constinit tGlobal<tImageGroups> gGroups{"image groups"};
inline tImageGroup* Groups() { return gGroups->groups; }

} // namespace

void BuildImageGroups() { gGroups.Build(); }

tImageGroup* ImageGroupAt(u32 group) {
    // Unsigned, so one comparison is enough.
    return group < kImageGroupCount ? Groups() + group : nullptr;
}
