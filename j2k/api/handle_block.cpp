/*
 * Sizes, fills and takes apart the one block that holds the handle and its fixed parts. LayoutFor
 * works out the offsets from the component count, and both the size query and the laying out go
 * through it, so the two agree as long as the same count is passed. J2kTearDownHandle frees what
 * hangs from the handle first and the block last.
 */
#include "j2k/api/handle_block.h"

#include <bit>

#include "j2k/boxes/boxes.h"
#include "j2k/memory/memory.h"
#include "j2k/stream/stream.h"

namespace {

constexpr u32 kPerComponentArrays = 7;

// Adds 7 and clears the low three bits: 13 becomes 16, and 16 stays 16.
constexpr u64 RoundTo8(u64 n) {
    return (n + 7) & ~u64{7};
}

struct Layout {
    u64 decoding, arrays, pixel, output, total;
};

Layout LayoutFor(u32 components) {
    Layout layout{};
    layout.decoding = RoundTo8(sizeof(J2kHandle));
    layout.arrays = layout.decoding + RoundTo8(sizeof(J2kDecodingState));
    // The product is formed in 64 bits; three components take 7 * 3 * 4 = 84 bytes, rounded to 88.
    layout.pixel = layout.arrays + RoundTo8(u64{kPerComponentArrays} * components * sizeof(u32));
    layout.output = layout.pixel + RoundTo8(sizeof(J2kPixelOutput));
    layout.total = layout.output + RoundTo8(sizeof(J2kOutputChoice));
    return layout;
}

} // namespace

u64 J2kHandleBlockSize(u32 components) {
    return LayoutFor(components).total;
}

J2kHandle* J2kLayOutHandle(void* block, u32 components) {
    Layout layout = LayoutFor(components);
    auto* base = static_cast<u8*>(block);
    auto* handle = static_cast<J2kHandle*>(block);
    auto* decoding = reinterpret_cast<J2kDecodingState*>(base + layout.decoding);
    auto* arrays = reinterpret_cast<u32*>(base + layout.arrays);
    handle->decoding = decoding;
    handle->pixelOutput = reinterpret_cast<J2kPixelOutput*>(base + layout.pixel);
    handle->output = reinterpret_cast<J2kOutputChoice*>(base + layout.output);

    decoding->components = components;
    u32** parts[kPerComponentArrays] = {
        &decoding->outWidth, &decoding->outHeight, &decoding->regionX0, &decoding->regionX1,
        &decoding->regionY0, &decoding->regionY1,  &decoding->order};
    // With three components, regionX0 (i = 2) starts at entry 6.
    for (u32 i = 0; i < kPerComponentArrays; ++i)
        *parts[i] = arrays + u64{i} * components;
    for (u32 c = 0; c < components; ++c)
        decoding->order[c] = c;
    decoding->componentTransform = 1;
    decoding->bigEndianSamples = (std::endian::native == std::endian::big) ? 1 : 0;

    J2kOutputChoice* output = handle->output;
    output->plain = output->reduction = output->enlargement = 1;
    output->maxRemainingReduction = output->maxOutputWidth = 1;
    return handle;
}

i32 J2kTearDownHandle(J2kHandle* handle) {
    if (handle == nullptr) return 0;
    J2kMemory* memory = handle->memory;
    handle->magic = 0;
    J2kBoxTablesRelease(&handle->boxes, &handle->boxIo);
    J2kImageDestroy(handle->image);
    handle->image = nullptr;
    i32 first = 0;
    auto keep = [&first](i32 result) {
        if (first == 0) first = result;
    };
    keep(J2kRelease(memory, handle->commentText));
    keep(J2kRelease(memory, handle->colourList));
    keep(J2kRelease(memory, handle->workingMemory));
    // The view is built on the stream and the stream on the reader, so each goes before what it
    // rests on.
    J2kViewDestroy(handle->view);
    J2kStreamDestroy(handle->stream);
    J2kReaderRelease(handle->reader);
    // A local copy is passed because the handle's own fields lie in the block being freed.
    void* block = handle;
    keep(J2kFreeBlock(memory, &block));
    return first;
}
