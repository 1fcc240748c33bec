#include "host/display/png_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// A picture of width x height with `bytes` per pixel in rows of stride bytes: noise (no
// byte pattern for the compressor, the largest PNG the picture can give) or flat bands.
std::vector<u8> Picture(int width, int height, int bytes, int stride, bool noise) {
    std::vector<u8> p(size_t(stride) * size_t(height), 0xEE);
    std::mt19937 rng(4711);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width * bytes; ++x)
            p[size_t(y) * size_t(stride) + size_t(x)] = noise ? u8(rng()) : u8(y / 8 * 20 + x % bytes);
    }
    return p;
}

// Every speed gives a PNG that decodes to the pixels, whatever the picture, padded rows
// included.
TEST(PngWriter, EncodesEveryPictureAtEitherSpeed) {
    struct tCase {
        int width, height, bytes, padding;
        bool noise;
    };
    const tCase cases[] = {{480, 480, 3, 0, true}, {480, 480, 3, 0, false}, {97, 33, 3, 5, true},
                           {64, 40, 4, 0, true},   {1, 1, 3, 0, true},      {967, 777, 4, 8, false}};
    for (const tCase& c : cases) {
        const int stride = c.width * c.bytes + c.padding;
        const std::vector<u8> pixels = Picture(c.width, c.height, c.bytes, stride, c.noise);
        for (tPngSpeed speed : {tPngSpeed::kSmallFile, tPngSpeed::kFast}) {
            SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bytes << " noise " << c.noise
                                            << " speed " << int(speed));
            std::vector<u8> png;
            const bool ok = c.bytes == 3 ? EncodePngRgb(pixels.data(), c.width, c.height, stride, png, speed)
                                         : EncodePngRgba(pixels.data(), c.width, c.height, stride, png, speed);
            ASSERT_TRUE(ok);
            std::vector<u8> rgb;
            int w = 0, h = 0;
            ASSERT_TRUE(DecodePngRgb(png.data(), png.size(), rgb, w, h));
            ASSERT_EQ(w, c.width);
            ASSERT_EQ(h, c.height);
            if (c.bytes == 4) continue; // decoding to RGB composes the alpha
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.width * 3; ++x)
                    ASSERT_EQ(rgb[size_t(y) * size_t(c.width) * 3 + size_t(x)],
                              pixels[size_t(y) * size_t(stride) + size_t(x)])
                        << x / 3 << "," << y;
            }
        }
    }
}

TEST(PngWriter, RefusesPicturesThatAreNotThere) {
    std::vector<u8> png;
    const u8 pixel[4] = {};
    EXPECT_FALSE(EncodePngRgb(nullptr, 1, 1, 3, png));
    EXPECT_FALSE(EncodePngRgb(pixel, 0, 1, 3, png));
    EXPECT_FALSE(EncodePngRgba(pixel, 1, 1, 3, png, tPngSpeed::kFast)); // a row shorter than a pixel
}

} // namespace
