#include "j2k/api/decode_region.h"
#include "j2k/api/handle.h"
#include "j2k/api/j2k.h"
#include "j2k/api/results.h"
#include "j2k/codestream/integer_math.h"
#include "j2k/decode/decode_run.h"

namespace {

u32 Clip(i64 value, u32 low, u32 high) {
    return value < low ? low : value > high ? high : static_cast<u32>(value);
}

// Step 1: the reading state as it was after the headers were read. A tile's POC records
// and PPT segments come from its tile-part headers, which every decode reads again: kept,
// they would be listed twice (the PPT bytes of one tile-part taken for the next).
void ResetReading(J2kImage* image) {
    image->ppmCursor = 0;
    for (u32 t = 0; t < image->tileCount; ++t) {
        J2kTile& tile = image->tiles[t];
        tile.tilePartsRead = 0;
        tile.partPosition = tile.partEnd = tile.nextHeaderPosition = 0;
        J2kCsListRelease(&image->memory, &tile.poc);
        J2kCsListRelease(&image->memory, &tile.ppt);
    }
}

struct Scale {
    u64 reduction, enlargement;
};

Scale ScaleOf(const J2kImage* image) {
    return Scale{image->reduction != 0 ? image->reduction : 1u,
                 image->enlargement != 0 ? image->enlargement : 1u};
}

// An output column or row of component c carried to the reference grid. Sample u sits at
// u * sub; the first one reaches back to the image's edge, where a component of finer
// subsampling may have samples in front of it.
u64 ToGrid(u64 out, Scale scale, u64 sub, u64 offset) {
    if (out == 0) return offset;
    u64 first = CeilDiv(offset, sub); // the component's first sample
    return (first + out * scale.reduction / scale.enlargement) * sub;
}

// A reference-grid bound carried to component c's output samples.
u32 FromGrid(u64 grid, Scale scale, u64 sub, u64 offset, u32 size) {
    u64 first = CeilDiv(offset, sub);
    u64 sample = CeilDiv(grid, sub);
    u64 out = sample > first ? CeilDiv((sample - first) * scale.enlargement, scale.reduction) : 0;
    return out < size ? static_cast<u32>(out) : size;
}

// Step 2: the region carried to the reference grid, from a region of component 0's output
// samples: {x0, x1, y0, y1}.
void RegionOnGrid(const J2kHandle* handle, i32 x0, i32 x1, i32 y0, i32 y1, u64 grid[4]) {
    const J2kImage* image = handle->image;
    const J2kDecodingState* decoding = handle->decoding;
    u32 c0 = decoding->order[0];
    u32 width = decoding->outWidth[c0];
    u32 height = decoding->outHeight[c0];
    if (x0 == x1 && y0 == y1) {
        x0 = 0;
        y0 = 0;
        x1 = static_cast<i32>(width);
        y1 = static_cast<i32>(height);
    }
    Scale scale = ScaleOf(image);
    u32 bounds[4] = {Clip(x0, 0, width), Clip(x1, 0, width), Clip(y0, 0, height),
                     Clip(y1, 0, height)};
    for (int i = 0; i < 4; ++i) {
        bool across = i < 2;
        u64 sub = across ? image->xrsiz[c0] : image->yrsiz[c0];
        u64 offset = across ? image->xosiz : image->yosiz;
        u64 limit = across ? image->xsiz : image->ysiz;
        u64 g = ToGrid(bounds[i], scale, sub, offset);
        grid[i] = g < offset ? offset : g > limit ? limit : g;
    }
}

// The grid region carried to component c's output samples; false when that part is empty.
bool ComponentPart(const J2kHandle* handle, const u64 grid[4], u32 c, J2kComponentRegion* out) {
    const J2kImage* image = handle->image;
    const J2kDecodingState* decoding = handle->decoding;
    Scale scale = ScaleOf(image);
    out->x0 = FromGrid(grid[0], scale, image->xrsiz[c], image->xosiz, decoding->outWidth[c]);
    out->x1 = FromGrid(grid[1], scale, image->xrsiz[c], image->xosiz, decoding->outWidth[c]);
    out->y0 = FromGrid(grid[2], scale, image->yrsiz[c], image->yosiz, decoding->outHeight[c]);
    out->y1 = FromGrid(grid[3], scale, image->yrsiz[c], image->yosiz, decoding->outHeight[c]);
    return out->x0 < out->x1 && out->y0 < out->y1;
}

// Step 2: every component's region.
i32 SetRegion(J2kHandle* handle, i32 x0, i32 x1, i32 y0, i32 y1) {
    u64 grid[4];
    RegionOnGrid(handle, x0, x1, y0, y1, grid);
    J2kDecodingState* decoding = handle->decoding;
    for (u32 c = 0; c < handle->image->csiz; ++c) {
        J2kComponentRegion part;
        bool some = ComponentPart(handle, grid, c, &part);
        decoding->regionX0[c] = part.x0;
        decoding->regionX1[c] = part.x1;
        decoding->regionY0[c] = part.y0;
        decoding->regionY1[c] = part.y1;
        if (!some) return kJ2kEmptyRegion;
    }
    return kJ2kOk;
}

} // namespace

i32 J2kDecodeRegion(J2kHandle* handle, i32 x0, i32 x1, i32 y0, i32 y1) {
    if (!J2kHandleValid(handle) || handle->image == nullptr || handle->image->tiles == nullptr)
        return kJ2kBadHandle;
    ResetReading(handle->image);
    i32 result = SetRegion(handle, x0, x1, y0, y1);
    if (result != kJ2kOk) return result;
    return J2kRunDecode(handle);
}

i32 J2kRegionOfComponent(J2kHandle* handle, i32 x0, i32 x1, i32 y0, i32 y1, u32 component,
                         J2kComponentRegion* out) {
    if (!J2kHandleValid(handle) || handle->image == nullptr || handle->decoding == nullptr)
        return kJ2kBadHandle;
    if (out == nullptr) return kJ2kNullArgument;
    if (component >= handle->image->csiz) return kJ2kBadComponent;
    u64 grid[4];
    RegionOnGrid(handle, x0, x1, y0, y1, grid);
    const u32 c = handle->decoding->order[component];
    return ComponentPart(handle, grid, c, out) ? kJ2kOk : kJ2kEmptyRegion;
}
