/*
 * Writes a synthesised image as PNG, PNM or raw planes for opj_compress to read. Each writer
 * refuses what its format cannot hold before it opens the file, then serialises the samples, most
 * significant byte first where they take two. PNG and PNM interleave the components pixel by
 * pixel, while raw stores one whole plane after another. A failure after opening can leave a
 * partial file, which the caller removes.
 */
#include "image_files.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace {

// Closes the file on every return path; f is null when opening failed, so callers test it first.
struct tFile {
    FILE* f;
    explicit tFile(const std::string& path) : f(std::fopen(path.c_str(), "wb")) {}
    ~tFile() {
        if (f) std::fclose(f);
    }
};

// Also demands unsigned samples. The PNG and PNM writers index each plane as y * width + x, which
// needs every plane at full size.
bool Unsubsampled(const tSourceImage& image) {
    for (int c = 0; c < image.components; ++c)
        if (image.dx[c] != 1 || image.dy[c] != 1) return false;
    return !image.isSigned;
}

} // namespace

bool WritePng(const std::string& path, const tSourceImage& image) {
    const int n = image.components, p = image.precision;
    if (!Unsubsampled(image) || n < 1 || n > 4) return false;
    if (!(p == 8 || p == 16 || (n == 1 && (p == 1 || p == 2 || p == 4)))) return false;
    tFile file(path);
    if (!file.f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // With no error handler given, libpng reports errors by jumping back to this setjmp, which
    // then returns non-zero. If png is null so is info, and the || skips png_jmpbuf.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    static const int kColourTypes[] = {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_RGB,
                                       PNG_COLOR_TYPE_RGB_ALPHA};
    png_init_io(png, file.f);
    png_set_IHDR(png, info, image.width, image.height, p, kColourTypes[n - 1], PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rounds up to whole bytes: 10 grey pixels of 1 bit take (10 + 7) / 8 = 2 bytes.
    const size_t rowBytes = (size_t(image.width) * n * p + 7) / 8;
    std::vector<png_byte> row(rowBytes);
    for (int y = 0; y < image.height; ++y) {
        // Samples below 8 bits are ORed into the row, so the previous row's bits must be cleared.
        std::fill(row.begin(), row.end(), png_byte{0});
        size_t bit = 0;
        for (int x = 0; x < image.width; ++x) {
            for (int c = 0; c < n; ++c, bit += p) {
                const uint32_t v = uint32_t(image.planes[c][size_t(y) * image.width + x]);
                if (p == 16) {
                    row[bit / 8] = png_byte(v >> 8);
                    row[bit / 8 + 1] = png_byte(v);
                } else if (p == 8) {
                    row[bit / 8] = png_byte(v);
                } else {
                    // Packs from the high bits down: with p = 2 the second pixel has bit = 2 and
                    // is shifted by 8 - 2 - 2 = 4. A sample wider than p bits would spill into its
                    // neighbour.
                    row[bit / 8] |= png_byte(v << (8 - p - bit % 8));
                }
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool WritePnm(const std::string& path, const tSourceImage& image) {
    const int n = image.components;
    if (!Unsubsampled(image) || (n != 1 && n != 3) || image.precision > 16) return false;
    tFile file(path);
    if (!file.f) return false;
    const int maxval = (1 << image.precision) - 1;
    std::fprintf(file.f, "P%c\n%d %d\n%d\n", n == 1 ? '5' : '6', image.width, image.height, maxval);
    std::vector<unsigned char> bytes;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            for (int c = 0; c < n; ++c) {
                const uint32_t v = uint32_t(image.planes[c][size_t(y) * image.width + x]);
                // Two bytes a sample as soon as maxval exceeds 255: precision 8 gives 255 and one
                // byte, precision 10 gives 1023 and two.
                if (maxval > 255) bytes.push_back(static_cast<unsigned char>(v >> 8));
                bytes.push_back(static_cast<unsigned char>(v));
            }
        }
    }
    return std::fwrite(bytes.data(), 1, bytes.size(), file.f) == bytes.size();
}

bool WriteRaw(const std::string& path, const tSourceImage& image) {
    if (image.precision > 16) return false;
    tFile file(path);
    if (!file.f) return false;
    std::vector<unsigned char> bytes;
    for (int c = 0; c < image.components; ++c) {
        // Walks the plane itself instead of width and height, so a subsampled plane writes just
        // the samples it holds.
        for (int32_t s : image.planes[c]) {
            // Negative samples become two's complement: -1 is written as FF at 8 bits and as FF FF
            // at 12.
            const uint32_t v = uint32_t(s);
            if (image.precision > 8) bytes.push_back(static_cast<unsigned char>(v >> 8));
            bytes.push_back(static_cast<unsigned char>(v));
        }
    }
    return std::fwrite(bytes.data(), 1, bytes.size(), file.f) == bytes.size();
}
