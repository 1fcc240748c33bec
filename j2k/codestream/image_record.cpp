/*
 * Creates and tears down the image record, which keeps its own copy of the allocator so that
 * destruction needs nothing but the record.
 */
#include "j2k/codestream/image_record.h"

#include <cstring>

i32 J2kImageCreate(const J2kCsAllocator* memory, J2kImage** out) {
    *out = nullptr;
    auto* image = static_cast<J2kImage*>(memory->allocate(memory->context, sizeof(J2kImage)));
    if (!image) return -1;
    std::memset(image, 0, sizeof *image);
    image->memory = *memory;
    // Scale factors are neutral at 1, not at the 0 the memset leaves.
    image->reduction = 1;
    image->enlargement = 1;
    image->largestAveragingFactor = 1;
    *out = image;
    return 0;
}

void J2kImageDestroy(J2kImage* image) {
    if (!image) return;
    const J2kCsAllocator* m = &image->memory;
    // The record may be destroyed before it has tiles. The tile array itself is not released here,
    // since it is carved from the working memory.
    if (image->tiles) {
        for (u32 t = 0; t < image->tileCount; ++t) {
            J2kCsListRelease(m, &image->tiles[t].poc);
            J2kCsListRelease(m, &image->tiles[t].ppt);
        }
    }
    J2kCsListRelease(m, &image->mainPoc);
    J2kCsListRelease(m, &image->ppm);
    J2kCsListRelease(m, &image->comments);
    J2kCsListRelease(m, &image->tlmSegments);
    J2kCsListRelease(m, &image->tilePartIndex);
    void* arrays[] = {image->precision, image->xrsiz, image->yrsiz, image->defaultComponents,
                      image->outputWidth, image->outputHeight};
    for (void* a : arrays)
        if (a) m->release(m->context, a);
    // The allocator sits inside the block being released, so it is copied out first.
    J2kCsAllocator copy = *m;
    copy.release(copy.context, image);
}
