/*
 * Converts pictures between pixel memory and PNG through libpng's simplified API, with one shared
 * encoder behind the RGB and RGBA entry points. The file writers encode the whole PNG in memory
 * first and then hand it to WriteOutputFile, so an encoding failure leaves the target untouched.
 * Decoding runs in two steps, header then pixels, and the caller's width and height are set once
 * both have succeeded. No state is shared between calls.
 */
#include "host/display/png_writer.h"

#include "host/files/fd_io.h"
#include "host/files/output_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <png.h>
#include <unistd.h>

namespace {

bool EncodePng(const u8* pixels, int width, int height, int stride, png_uint_32 format, tPngSpeed speed,
               std::vector<u8>& png) {
    int bytes = format == PNG_FORMAT_RGBA ? 4 : 3;
    // A stride below width * bytes would make rows overlap; a larger one is allowed and the
    // padding is skipped. For 100 RGB pixels the least stride is 300.
    if (!pixels || width <= 0 || height <= 0 || stride < width * bytes) return false;
    png_image image;
    // libpng wants the structure zeroed apart from the version, so this must precede the fields
    // below.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = format;
    if (speed == tPngSpeed::kFast) image.flags |= PNG_IMAGE_FLAG_FAST;
    // One pass into a buffer of the largest size the image can take (asking for the size
    // first would compress the image twice).
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    png.resize(size);
    bool ok = png_image_write_to_memory(&image, png.data(), &size, 0, pixels, stride, nullptr) != 0;
    png_image_free(&image);
    // size now holds the bytes really written, so the worst-case tail is cut off; after a failed
    // write png stays at its worst-case size and holds no usable picture.
    if (ok) png.resize(size);
    return ok;
}

} // namespace

bool EncodePngRgb(const u8* rgb, int width, int height, int stride, std::vector<u8>& png, tPngSpeed speed) {
    return EncodePng(rgb, width, height, stride, PNG_FORMAT_RGB, speed, png);
}

bool EncodePngRgba(const u8* rgba, int width, int height, int stride, std::vector<u8>& png, tPngSpeed speed) {
    return EncodePng(rgba, width, height, stride, PNG_FORMAT_RGBA, speed, png);
}

bool WritePngRgbFile(const std::string& path, const u8* rgb, int width, int height, int stride,
                     std::string* error, tPngSpeed speed, std::vector<u8>* buffer) {
    std::vector<u8> own;
    std::vector<u8>& png = buffer ? *buffer : own;
    if (!EncodePngRgb(rgb, width, height, stride, png, speed)) {
        if (error) *error = "cannot encode the picture";
        return false;
    }
    return WriteOutputFile(path, png.data(), png.size(), error);
}

bool WritePngRgbaFile(const std::string& path, const u8* rgba, int width, int height, int stride,
                      std::string* error, tPngSpeed speed, std::vector<u8>* buffer) {
    std::vector<u8> own;
    std::vector<u8>& png = buffer ? *buffer : own;
    if (!EncodePngRgba(rgba, width, height, stride, png, speed)) {
        if (error) *error = "cannot encode the picture";
        return false;
    }
    return WriteOutputFile(path, png.data(), png.size(), error);
}

bool DecodePngRgb(const u8* data, size_t size, std::vector<u8>& rgb, int& width, int& height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return false;
    image.format = PNG_FORMAT_RGB;
    // The size depends on the format, so RGB must be set before this: 10 x 10 pixels need 300
    // bytes.
    rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    width = int(image.width);
    height = int(image.height);
    return true;
}

bool DecodePngArgb(const u8* data, size_t size, std::vector<u32>& argb, int& width, int& height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return false;
    image.format = PNG_FORMAT_RGBA;
    std::vector<u8> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    width = int(image.width);
    height = int(image.height);
    argb.resize(size_t(width) * size_t(height));
    // Bytes 11 22 33 FF in R, G, B, A order become the word 0xFF112233, whatever the host's byte
    // order.
    for (size_t i = 0; i < argb.size(); ++i) {
        const u8* p = &rgba[i * 4];
        argb[i] = u32(p[3]) << 24 | u32(p[0]) << 16 | u32(p[1]) << 8 | p[2];
    }
    return true;
}

bool ReadPngRgbFile(const std::string& path, std::vector<u8>& rgb, int& width, int& height) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string data;
    // The result is kept until the descriptor is closed, so a failed read does not leak it.
    bool ok = ReadToEnd(fd, data);
    ::close(fd);
    return ok && DecodePngRgb(reinterpret_cast<const u8*>(data.data()), data.size(), rgb, width, height);
}
