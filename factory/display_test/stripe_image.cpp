#include "factory/display_test/stripe_image.h"

#include "graphics/interface/interface_graphics.h"
#include "graphics/images/raw_image.h"

#include <bit>

u32 StripeRowBits(i32 k) { return std::rotr(u32(0xFF), k & (kStripeImageSize - 1)); }

u8 StripePixel(i32 row, i32 column, i32 offset) {
    // The row's k is (row + offset) mod 32, never negative.
    const i32 k = ((row + offset) % kStripeImageSize + kStripeImageSize) % kStripeImageSize;
    return (StripeRowBits(k) >> (column & (kStripeImageSize - 1)) & 1) ? kStripeDark : kStripeLight;
}

bool StoreStripeImage(i32 offset) {
    tRawImage image;
    if (!image.SetPackedSize(PackImageSize(kStripeImageSize, kStripeImageSize)) || !image.data) return false;
    u8* pixels = image.data.Get();
    for (i32 r = 0; r < kStripeImageSize; ++r)
        for (i32 c = 0; c < kStripeImageSize; ++c) pixels[r * kStripeImageSize + c] = StripePixel(r, c, offset);
    tInterfaceGraphics graphics;
    // The group holds the built-in images already; this only makes sure the index exists.
    const i32 group = kStripeImageGroup, index = kStripeImageIndex, count = kStripeImageIndex + 1, aliases = 0;
    graphics.SetImageGroupSize(&group, &count, &aliases);
    const u32 hotSpot = 0;
    return graphics.SetImage(&group, &index, &image, &hotSpot) == 0;
}
