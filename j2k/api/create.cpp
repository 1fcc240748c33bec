#include <cstring>

#include "j2k/api/handle_block.h"
#include "j2k/api/handle_io.h"
#include "j2k/api/j2k.h"
#include "j2k/api/results.h"
#include "j2k/boxes/boxes.h"
#include "j2k/codestream/main_header.h"
#include "j2k/codestream/tile_setup.h"
#include "j2k/memory/memory.h"
#include "j2k/stream/stream.h"
#include "kernel/heap.h"

namespace {

void* DefaultAlloc(u32 size, void*) {
    return ArenaAlloc(size);
}

i32 DefaultFree(void* block, void*) {
    ArenaFree(block);
    return 0;
}

// What steps 1 and 2 build before the handle exists.
struct Input {
    J2kMemory* memory = nullptr;
    J2kReader* reader = nullptr;
    J2kStream* stream = nullptr;
    J2kView* view = nullptr;
};

void ReleaseInput(Input& input) {
    J2kViewDestroy(input.view);
    J2kStreamDestroy(input.stream);
    J2kReaderRelease(input.reader);
    J2kMemoryRelease(input.memory);
}

i32 MakeInput(J2kAllocFn alloc, void* allocContext, J2kFreeFn free, void* freeContext,
              J2kReadFn read, void* readContext, Input& input) {
    input.memory = J2kMemoryCreate(alloc, allocContext, free, freeContext);
    if (input.memory == nullptr) return kJ2kNoMemory;
    input.reader = J2kReaderCreate(input.memory, read, readContext);
    if (input.reader == nullptr) return kJ2kNoMemory;
    i32 result = J2kStreamCreate(input.memory, input.reader, kJ2kStreamCached, kJ2kStreamBlockSize,
                                 &input.stream);
    if (result != kJ2kOk) return result;
    input.view = J2kViewCreate(input.memory, input.stream);
    return input.view != nullptr ? kJ2kOk : kJ2kNoMemory;
}

// A layer's failure, or -1 when it came from a cache block that could not be made.
i32 LayerResult(const J2kView* view, i32 result) {
    return (result < 0 && view->failure != kJ2kOk) ? view->failure : result;
}

// Step 3: the handle block, sized by the component count the boxes (or SIZ) give.
i32 MakeHandle(Input& input, bool isFile, u64 firstBox, J2kHandle** out) {
    J2kBoxIo io = J2kViewBoxIo(input.view, input.memory);
    u32 components = 0;
    i32 result = LayerResult(input.view, J2kBoxCountComponents(&io, isFile, firstBox, &components));
    if (result != kJ2kOk) return result;
    void* block = J2kAllocZeroed(input.memory, J2kHandleBlockSize(components));
    if (block == nullptr) return kJ2kNoMemory;
    J2kHandle* handle = J2kLayOutHandle(block, components);
    handle->memory = input.memory;
    handle->reader = input.reader;
    handle->stream = input.stream;
    handle->view = input.view;
    input = Input{}; // the handle owns them now (the memory record through its use)
    J2kWireLayerIo(handle);
    J2kBoxTablesInit(&handle->boxes);
    *out = handle;
    result = J2kImageCreate(&handle->csMemory, &handle->image);
    if (result != kJ2kOk) return result;
    handle->image->jp2 = isFile ? 1 : 0;
    handle->magic = kJ2kMagic;
    return kJ2kOk;
}

// Steps 4 to 9 on a handle whose block is laid out.
i32 ReadHeaders(J2kHandle* handle) {
    J2kImage* image = handle->image;
    u64 firstBox = 0;
    u64 codestream = 0;
    if (image->jp2) {
        J2kBoxIsJp2File(&handle->boxIo, &firstBox);
        i32 result = J2kBoxReadHeader(&handle->boxes, &handle->boxIo, firstBox, &codestream);
        if (result != kJ2kOk) return result;
        if (codestream > 0xFFFFFFFFull) return kJ2kBadSyntax;
    }
    handle->codestreamPosition = static_cast<u32>(codestream);

    i32 result = J2kReadMainHeader(image, &handle->csInput, codestream, &handle->firstSot);
    if (result != kJ2kOk) return result;
    // The per-component arrays were sized by the file's component count.
    if (image->csiz != handle->decoding->components) return kJ2kBadSyntax;
    // Planes sized by a SIZ that the file's image header contradicts are not made.
    const J2kBoxTables& boxes = handle->boxes;
    if (boxes.hasImageHeader && (boxes.imageHeight != image->ysiz - image->yosiz ||
                                 boxes.imageWidth != image->xsiz - image->xosiz))
        return kJ2kBadSyntax;

    if (!image->jp2) J2kBoxSetRawColourCode(&handle->boxes, image->mct != 0);
    result = J2kBoxBuildChannels(&handle->boxes, &handle->boxIo, image->csiz);
    if (result != kJ2kOk) return result;

    u64 size = 0;
    result = J2kWorkingMemorySize(image, &size);
    if (result != kJ2kOk) return result;
    handle->workingMemory = J2kAllocZeroed(handle->memory, size);
    if (handle->workingMemory == nullptr) return kJ2kNoMemory;
    result = J2kSetupTiles(image, handle->workingMemory, size);
    if (result != kJ2kOk) return result;

    J2kDecodingState* decoding = handle->decoding;
    decoding->colourCode = J2kBoxColourCode(&handle->boxes);
    decoding->palettePresent = handle->boxes.palette != nullptr ? 1 : 0;
    // Left on (until J2kDisableComponentTransform): each tile's COD says whether its
    // components are transformed, a tile-part's included.
    decoding->componentTransform = 1;
    for (u32 c = 0; c < image->csiz; ++c) {
        decoding->outWidth[c] = image->outputWidth != nullptr ? image->outputWidth[c] : 0;
        decoding->outHeight[c] = image->outputHeight != nullptr ? image->outputHeight[c] : 0;
    }

    // Step 9: progress counters at their starting values.
    image->ppmCursor = 0;
    for (u32 t = 0; t < image->tileCount; ++t) {
        J2kTile& tile = image->tiles[t];
        tile.tilePartsRead = 0;
        tile.partPosition = tile.partEnd = tile.nextHeaderPosition = 0;
    }
    return kJ2kOk;
}

} // namespace

i32 J2kCreate(J2kHandle** outHandle, J2kAllocFn alloc, void* allocContext, J2kFreeFn free,
              void* freeContext, J2kReadFn read, void* readContext) {
    if (outHandle == nullptr) return kJ2kNullArgument;
    if (read == nullptr) return kJ2kNoReader;
    if (alloc == nullptr) alloc = DefaultAlloc;
    if (free == nullptr) free = DefaultFree;
    *outHandle = nullptr;

    Input input;
    i32 result = MakeInput(alloc, allocContext, free, freeContext, read, readContext, input);
    if (result != kJ2kOk) {
        ReleaseInput(input);
        return result;
    }
    J2kBoxIo io = J2kViewBoxIo(input.view, input.memory);
    u64 firstBox = 0;
    bool isFile = J2kBoxIsJp2File(&io, &firstBox);
    if (input.view->failure != kJ2kOk) {
        result = input.view->failure;
        ReleaseInput(input);
        return result;
    }

    J2kHandle* handle = nullptr;
    result = MakeHandle(input, isFile, firstBox, &handle);
    if (result == kJ2kOk) result = LayerResult(handle->view, ReadHeaders(handle));
    // A cache block that could not be made ends the input early for the layers, which
    // may have taken that as a valid end.
    if (result == kJ2kOk && handle->view->failure != kJ2kOk) result = handle->view->failure;
    if (result != kJ2kOk) {
        if (handle != nullptr) {
            J2kMemory* memory = handle->memory;
            J2kTearDownHandle(handle);
            J2kMemoryRelease(memory);
        } else {
            ReleaseInput(input);
        }
        *outHandle = nullptr;
        return result;
    }
    *outHandle = handle;
    return kJ2kOk;
}

i32 J2kDestroy(J2kHandle* handle) {
    if (!J2kHandleValid(handle)) return kJ2kBadHandle;
    J2kMemory* memory = handle->memory;
    i32 released = J2kTearDownHandle(handle);
    i32 dropped = J2kMemoryRelease(memory);
    return released != 0 ? released : dropped;
}
