// Whole decodes over arbitrary input. The first six bytes choose the scale and a region
// of at most 256 x 256: reduction 2^(b0 & 3), enlargement 2^(b1 % 3), region from
// (b2, b3) of (b4 + 1) x (b5 + 1) samples; the rest is the file. The pixel call-back
// checks every channel, row, column and count against the region (a component finer than
// component 0 against its whole output); every block from the allocation call-back
// (capped at 256 MiB) comes back.
#include "fuzz/fuzz_input.h"
#include "fuzz/j2k_fuzz_io.h"
#include "j2k/api/j2k.h"
#include "j2k/boxes/box_tables.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using j2kfuzz::Read;
using j2kfuzz::tHeap;
using j2kfuzz::tInput;

// Per channel, the columns and rows a delivered row may reach: the region's, or for a
// component of finer subsampling than component 0 (more samples than the region counts
// in component 0's) its whole output.
struct tRegion {
    std::vector<int32_t> width, height;
};

void CheckRow(const void* samples, int32_t channel, int32_t row, int32_t column, int32_t count,
              void* context) {
    const tRegion& region = *static_cast<const tRegion*>(context);
    Check(samples != nullptr);
    Check(channel >= 0 && size_t(channel) < region.width.size());
    Check(row >= 0 && row < region.height[size_t(channel)]);
    Check(count > 0 && column >= 0 && column + count <= region.width[size_t(channel)]);
}

// The limits of every channel of a region of width x height of component 0's samples.
tRegion RegionLimits(J2kHandle* handle, const J2kChannel* channels, int32_t count, int32_t width,
                     int32_t height) {
    intptr_t width0 = 0, height0 = 0;
    J2kGetParam(handle, 1, &width0, 0, 0);
    J2kGetParam(handle, 2, &height0, 0, 0);
    tRegion region;
    for (int32_t i = 0; i < count; ++i) {
        intptr_t w = 0, h = 0;
        J2kGetParam(handle, 1, &w, 0, int16_t(channels[i].component));
        J2kGetParam(handle, 2, &h, 0, int16_t(channels[i].component));
        region.width.push_back(w > width0 ? int32_t(w) : width);
        region.height.push_back(h > height0 ? int32_t(h) : height);
    }
    return region;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6) return 0;
    tInput input{data + 6, size - 6};
    tHeap heap;
    J2kHandle* handle = nullptr;
    const int32_t created =
        J2kCreate(&handle, tHeap::Alloc, &heap, tHeap::Free, &heap, Read, &input);
    Check(created <= 0);
    if (created == 0) {
        J2kSetParam(handle, 23, intptr_t(1) << (data[0] & 3));
        J2kSetParam(handle, 24, intptr_t(1) << (data[1] % 3));
        const J2kChannel* channels;
        int32_t count = 0;
        Check(J2kGetChannels(handle, &channels, &count) == 0 && count >= 1);
        const int32_t width = data[4] + 1, height = data[5] + 1;
        tRegion region = RegionLimits(handle, channels, count, width, height);
        J2kSetParam(handle, 50, reinterpret_cast<intptr_t>(&CheckRow));
        J2kSetParam(handle, 51, reinterpret_cast<intptr_t>(&region));
        const int32_t x0 = data[2], y0 = data[3];
        const int32_t result = J2kDecodeRegion(handle, x0, x0 + width, y0, y0 + height);
        Check(result <= 0);
        Check(J2kDestroy(handle) == 0);
    } else {
        Check(handle == nullptr);
    }
    Check(heap.live == 0);
    return 0;
}
