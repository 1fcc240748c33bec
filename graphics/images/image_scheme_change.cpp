// Rendering the colour-id images again when the active colour scheme changes.
//
// Each image gets a fresh bitmap, swapped into its record under the server lock; a
// canvas or a blit that took the old bitmap keeps its own counted reference and draws
// the old scheme's picture to the end. A bitmap the heap cannot hold leaves the record's
// old one in place.
#include "graphics/images/image_group.h"
#include "graphics/images/image_groups.h"
#include "graphics/images/image_render.h"
#include "graphics/server/graphics_server.h"
#include "kernel/interrupt.h"

namespace {

void OnSchemeChanged(u32 /*scheme*/) { RenderAllImages(); }

} // namespace

void RenderAllImages() {
    tServerLockGuard guard(GraphicsServer().Lock());
    const tGreyTable greys = ColorIdGreys();
    for (u32 group = 0; group < kImageGroupCount; ++group) {
        tImageGroup& g = *ImageGroupAt(group);
        if (g.images.IsNull()) continue;
        for (i32 i = 0; i < g.imageCount; ++i) {
            tImageRecord& r = *g.images.At(u32(i));
            if (!r.source) continue;
            tByteMatrixRef fresh = RenderImage(*r.source, greys);
            if (fresh) r.rendered = fresh;
        }
        PreemptionPoint();
    }
}

void InstallImageRendering() { GraphicsServer().SetSchemeChangedHook(&OnSchemeChanged); }
