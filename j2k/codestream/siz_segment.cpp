// SIZ: the image and tile grid and the components.
#include "j2k/codestream/integer_math.h"
#include "j2k/codestream/marker_segments.h"

#include <cstring>

namespace {

// The segment can state up to 128 bits; anything above this limit is refused with -19.
constexpr u32 kMaxPrecision = 38;

// Returns zeroed memory for count elements from the image's own allocator, or null when that
// fails; the caller tests for null.
template <typename T> T* AllocateArray(J2kImage* image, u64 count) {
    void* p = image->memory.allocate(image->memory.context, count * sizeof(T));
    if (p) std::memset(p, 0, count * sizeof(T));
    return static_cast<T*>(p);
}

} // namespace

// The fields are stored in the image before they are checked, so after an error the record may
// hold refused values.
i32 J2kReadSiz(J2kCsCursor* c, J2kImage* image, u32 length) {
    if (length < 41) return -19;
    u32 fields[9];
    for (u32 i = 0; i < 9; ++i) {
        i32 r = i == 0 ? J2kCsReadU16(c, &fields[i]) : J2kCsReadU32(c, &fields[i]);
        if (r) return r;
    }
    u32 csiz;
    if (i32 r = J2kCsReadU16(c, &csiz)) return r;
    if (csiz > kJ2kMaxComponents) return -6;
    // Two bytes of length, 36 of fixed fields and three per component: 3 components need 47. With
    // the minimum of 41 above, csiz is at least 1 from here on.
    if (length != 38 + 3 * csiz) return -19;

    image->rsiz = u16(fields[0]);
    image->xsiz = fields[1];
    image->ysiz = fields[2];
    image->xosiz = fields[3];
    image->yosiz = fields[4];
    image->xtsiz = fields[5];
    image->ytsiz = fields[6];
    image->xtosiz = fields[7];
    image->ytosiz = fields[8];
    image->csiz = u16(csiz);
    // Sizes that would divide by zero or leave no image.
    if (image->xtsiz == 0 || image->ytsiz == 0) return -19;
    if (image->xsiz <= image->xosiz || image->ysiz <= image->yosiz) return -19;
    // The tile grid must cover the image origin.
    if (image->xtosiz > image->xosiz || image->ytosiz > image->yosiz) return -13;
    // The first tile must reach past the image origin. With xtosiz 0, xtsiz 100 and xosiz 100 it
    // would end where the image begins and be empty. The sum is 64-bit because it can pass 2^32.
    if (u64(image->xtosiz) + image->xtsiz <= image->xosiz ||
        u64(image->ytosiz) + image->ytsiz <= image->yosiz)
        return -13;

    // The checks above give xtosiz <= xosiz < xsiz, so the subtraction cannot wrap. An xsiz of
    // 1000 with xtosiz 0 and tiles 256 wide gives 4 across.
    u64 across = CeilDiv(u64(image->xsiz) - image->xtosiz, image->xtsiz);
    u64 down = CeilDiv(u64(image->ysiz) - image->ytosiz, image->ytsiz);
    if (across * down > kJ2kMaxTiles) return -19; // Isot is 16 bits
    image->tilesAcross = u32(across);
    image->tilesDown = u32(down);
    image->tileCount = u32(across * down);

    image->precision = AllocateArray<i8>(image, csiz);
    image->xrsiz = AllocateArray<u8>(image, csiz);
    image->yrsiz = AllocateArray<u8>(image, csiz);
    image->outputWidth = AllocateArray<u32>(image, csiz);
    image->outputHeight = AllocateArray<u32>(image, csiz);
    image->defaultComponents = AllocateArray<J2kTileComponent>(image, csiz);
    if (!image->precision || !image->xrsiz || !image->yrsiz || !image->outputWidth ||
        !image->outputHeight || !image->defaultComponents)
        return -1;
    for (u32 i = 0; i < csiz; ++i) {
        u32 ssiz, xr, yr;
        if (i32 r = J2kCsReadU8(c, &ssiz)) return r;
        if (i32 r = J2kCsReadU8(c, &xr)) return r;
        if (i32 r = J2kCsReadU8(c, &yr)) return r;
        // The low seven bits hold the precision minus one and the top bit the sign: 0x87 means 8
        // signed bits, stored below as -8.
        u32 bits = (ssiz & 0x7F) + 1;
        if (bits > kMaxPrecision || xr == 0 || yr == 0) return -19;
        // A component whose sampling grid leaves it no column or no row.
        if (CeilDiv(image->xsiz, xr) == CeilDiv(image->xosiz, xr) ||
            CeilDiv(image->ysiz, yr) == CeilDiv(image->yosiz, yr))
            return -19;
        image->precision[i] = i8(ssiz & 0x80 ? -i32(bits) : i32(bits));
        image->xrsiz[i] = u8(xr);
        image->yrsiz[i] = u8(yr);
    }
    // Set last, so a segment refused halfway does not set it; J2kWorkingMemorySize and
    // J2kSetupTiles return -4 while it is 0.
    image->sawSiz = 1;
    return 0;
}
