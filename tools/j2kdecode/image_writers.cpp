/*
 * Writes decoded channels, or a finished RGB565 frame, as PGM, PPM or PNG files. WriteChannels
 * checks the channels, chooses the format by the extension and hands them to WritePnm or WritePng,
 * which both read samples through Unsigned so that signed values start at zero. PNG rows are built
 * in memory in full and then go to WritePngRows, which WriteRgb565Png uses as well. The inner
 * writers report only success or failure; WriteChannels words the message.
 */
#include "image_writers.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

namespace {

// Closes the file on every way out of a writer. When the open fails f is null, which the writers
// test before use.
struct tFile {
    FILE* f;
    explicit tFile(const std::string& path) : f(std::fopen(path.c_str(), "wb")) {}
    ~tFile() {
        if (f) std::fclose(f);
    }
};

// Keeps the dot and the case, so WriteChannels accepts ".png" but not ".PNG".
std::string Extension(const std::string& path) {
    size_t dot = path.rfind('.');
    return dot == std::string::npos ? "" : path.substr(dot);
}

// Replaces the extension and puts the number before it: "out.ppm" with 3 and ".pgm" gives
// "out_3.pgm".
std::string Numbered(const std::string& path, size_t n, const std::string& extension) {
    size_t dot = path.rfind('.');
    return (dot == std::string::npos ? path : path.substr(0, dot)) + "_" + std::to_string(n) +
           extension;
}

// The sample as an unsigned value of its precision.
uint32_t Unsigned(const tDecodedChannel& channel, size_t i) {
    // A signed 8-bit sample of -128 becomes 0 and 127 becomes 255. Values outside the precision
    // are clamped, so an unsigned 8-bit 300 gives 255 instead of wrapping to 44.
    int64_t v = channel.samples[i];
    if (channel.isSigned) v += int64_t(1) << (channel.precision - 1);
    int64_t top = (int64_t(1) << channel.precision) - 1;
    return static_cast<uint32_t>(v < 0 ? 0 : v > top ? top : v);
}

// Compares the first count channels with channel 0; count must not exceed the number of channels.
bool SameSize(const std::vector<tDecodedChannel>& channels, size_t count) {
    for (size_t c = 1; c < count; ++c)
        if (channels[c].width != channels[0].width || channels[c].height != channels[0].height)
            return false;
    return true;
}

// Takes one plane for a PGM or three for a PPM. The planes must share one size, because the first
// one's width and height index them all.
bool WritePnm(const std::string& path, const std::vector<const tDecodedChannel*>& planes) {
    const tDecodedChannel& first = *planes[0];
    uint32_t bits = 0;
    for (const tDecodedChannel* plane : planes)
        bits = std::max(bits, plane->precision);
    // The PNM maxval has to lie between 1 and 65535, which is 1 to 16 bits.
    if (bits == 0 || bits > 16) return false;
    tFile file(path);
    if (!file.f) return false;
    std::fprintf(file.f, "P%c\n%u %u\n%u\n", planes.size() == 1 ? '5' : '6', first.width,
                 first.height, (1u << bits) - 1);
    std::vector<uint8_t> row;
    for (uint32_t y = 0; y < first.height; ++y) {
        row.clear();
        for (uint32_t x = 0; x < first.width; ++x) {
            for (const tDecodedChannel* plane : planes) {
                uint32_t v = Unsigned(*plane, size_t(y) * first.width + x);
                // Above 8 bits the format takes two bytes per sample, high byte first. The choice
                // follows the deepest plane, so all samples in the file have one width.
                if (bits > 8) row.push_back(static_cast<uint8_t>(v >> 8));
                row.push_back(static_cast<uint8_t>(v));
            }
        }
        if (std::fwrite(row.data(), 1, row.size(), file.f) != row.size()) return false;
    }
    return true;
}

// Expects height rows, each already packed to width pixels of the given depth and colour type,
// since libpng is given only a pointer to each row.
bool WritePngRows(const std::string& path, uint32_t width, uint32_t height, int depth,
                  int colourType, const std::vector<std::vector<uint8_t>>& rows) {
    tFile file(path);
    if (!file.f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // With no error handler of its own passed in, libpng reports a failure by jumping back to this
    // setjmp, which then returns nonzero and leads to the cleanup. Testing info first keeps
    // png_jmpbuf from being used on a null png.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.f);
    png_set_IHDR(png, info, width, height, depth, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (const std::vector<uint8_t>& row : rows)
        png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// 8 bits up to 8-bit precision, else 16; other precisions scaled to the full range.
bool WritePng(const std::string& path, const std::vector<tDecodedChannel>& channels) {
    static const int kColourTypes[] = {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA,
                                       PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA};
    const size_t n = channels.size();
    uint32_t bits = 0;
    for (const tDecodedChannel& channel : channels)
        bits = std::max(bits, channel.precision);
    const uint32_t depth = bits <= 8 ? 8 : 16;
    const uint64_t top = (uint64_t(1) << depth) - 1;
    const uint32_t width = channels[0].width, height = channels[0].height;
    std::vector<std::vector<uint8_t>> rows(height);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            for (const tDecodedChannel& channel : channels) {
                uint64_t v = Unsigned(channel, size_t(y) * width + x);
                uint64_t channelTop = (uint64_t(1) << channel.precision) - 1;
                // Adding half the divisor rounds to the nearest value: a 4-bit 7 gives (7 * 255 +
                // 7) / 15 = 119, and the largest sample, 15, gives exactly 255.
                if (channel.precision != depth) v = (v * top + channelTop / 2) / channelTop;
                // PNG stores 16-bit samples high byte first.
                if (depth == 16) rows[y].push_back(static_cast<uint8_t>(v >> 8));
                rows[y].push_back(static_cast<uint8_t>(v));
            }
        }
    }
    // The table is indexed by channel count, so n must be 1 to 4; WriteChannels checks that before
    // the call.
    return WritePngRows(path, width, height, static_cast<int>(depth), kColourTypes[n - 1], rows);
}

} // namespace

bool WriteChannels(const std::string& path, const std::vector<tDecodedChannel>& channels,
                   std::string* error) {
    const std::string extension = Extension(path);
    if (channels.empty() || channels[0].width == 0 || channels[0].height == 0) {
        *error = "nothing was decoded";
        return false;
    }
    // Neither PNG nor PNM holds more than 16 bits per sample, so deeper channels are refused
    // before any file is opened.
    for (const tDecodedChannel& channel : channels) {
        if (channel.precision > 16) {
            *error = "precision above 16 bits";
            return false;
        }
    }
    bool ok = true;
    if (extension == ".png") {
        if (channels.size() > 4 || !SameSize(channels, channels.size())) {
            *error = "PNG takes 1 to 4 channels of one size";
            return false;
        }
        ok = WritePng(path, channels);
    } else if (extension == ".ppm" && channels.size() >= 3 && SameSize(channels, 3)) {
        ok = WritePnm(path, {&channels[0], &channels[1], &channels[2]});
        // Channels past the third get their own files: four channels to "out.ppm" write "out.ppm"
        // and "out_3.pgm".
        for (size_t c = 3; ok && c < channels.size(); ++c)
            ok = WritePnm(Numbered(path, c, ".pgm"), {&channels[c]});
    } else if (extension == ".pgm" || extension == ".ppm") {
        // A lone channel keeps the given name only for ".pgm"; asked for "out.ppm", it goes to
        // "out_0.pgm".
        if (channels.size() == 1) {
            ok = WritePnm(extension == ".pgm" ? path : Numbered(path, 0, ".pgm"), {&channels[0]});
        } else {
            // Stops at the first failure; files written before it stay on disk.
            for (size_t c = 0; ok && c < channels.size(); ++c)
                ok = WritePnm(Numbered(path, c, ".pgm"), {&channels[c]});
        }
    } else {
        *error = "OUT must end in .pgm, .ppm or .png";
        return false;
    }
    if (!ok) *error = "cannot write " + path;
    return ok;
}

// The frame must hold at least width * height pixels, row by row without padding.
bool WriteRgb565Png(const std::string& path, const std::vector<uint16_t>& frame, uint32_t width,
                    uint32_t height) {
    std::vector<std::vector<uint8_t>> rows(height);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            uint16_t p = frame[size_t(y) * width + x];
            // Scales 5 and 6 bits so that full intensity reaches 255, where a plain shift would
            // stop at 248 or 252. The division rounds down: a red of 16 gives 131.
            rows[y].push_back(static_cast<uint8_t>((p >> 11 & 0x1F) * 255 / 31));
            rows[y].push_back(static_cast<uint8_t>((p >> 5 & 0x3F) * 255 / 63));
            rows[y].push_back(static_cast<uint8_t>((p & 0x1F) * 255 / 31));
        }
    }
    return WritePngRows(path, width, height, 8, PNG_COLOR_TYPE_RGB, rows);
}
