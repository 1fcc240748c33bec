// WriteBmpFile: each file read back by a reader of its own (headers, colour table, every
// pixel) and by ImageMagick's identify when it is installed; refused requests leave no
// file; a screen frame reads back pixel for pixel.
#include "graphics/files/bmp_writer.h"
#include "graphics_fixture.h"
#include "host/display/screen_buffer.h"
#include "support/temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Writes BMP files into temporary folders and judges them by their bytes. For accepted requests
// the path is WriteBmpFile, ReadBytes, ReadBmp, then a comparison with the pixels and colours that
// went in; a tReadBmp is meaningful only when its error is empty, so the tests assert that first.
// Refused and failing requests are judged by the return value 0 and by what is left at the path.
// The last test starts further back, with a canvas that is flushed to the screen and read from
// there before it is written.
std::vector<u8> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<u8>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Adds up bytes with the lowest first, byte i shifted left by 8 * i. The caller has to make sure
// that at + bytes lies within b.
u32 Le(const std::vector<u8>& b, size_t at, int bytes) {
    u32 v = 0;
    for (int i = 0; i < bytes; ++i) v |= u32(b[at + i]) << (8 * i);
    return v;
}

// A BMP as a reader sees it: uncompressed, bottom-up rows padded to 4 bytes.
struct tReadBmp {
    // Filled by the first check that fails; table and pixels may then be incomplete.
    std::string error;
    i32 width = 0, height = 0;
    u32 bits = 0, colors = 0;
    std::vector<u32> table;  // 0x00RRGGBB
    std::vector<u32> pixels; // top-down; a table index, or 0x00RRGGBB at 24 bits
};

// Works from the headers to the table to the rows, each stage relying on sizes the one before has
// checked.
tReadBmp ReadBmp(const std::vector<u8>& f) {
    tReadBmp r;
    // Every header field read below lies within these 54 bytes, so nothing may be read before this
    // test.
    if (f.size() < 54 || f[0] != 'B' || f[1] != 'M') return r.error = "no BMP header", r;
    if (Le(f, 2, 4) != f.size()) return r.error = "file size field " + std::to_string(Le(f, 2, 4)), r;
    if (Le(f, 6, 4) != 0 || Le(f, 14, 4) != 40 || Le(f, 26, 2) != 1 || Le(f, 30, 4) != 0)
        return r.error = "reserved, info size, planes or compression", r;
    r.width = i32(Le(f, 18, 4));
    r.height = i32(Le(f, 22, 4));
    r.bits = Le(f, 28, 2);
    r.colors = Le(f, 46, 4);
    if (r.width < 1 || r.height < 1) return r.error = "size", r;
    if (Le(f, 50, 4) != r.colors) return r.error = "important colours", r;
    // Rows are whole 32-bit words: 19 pixels at 8 bits are 152 bits, (152 + 31) / 32 * 4 = 20
    // bytes.
    const u64 rowBytes = (u64(r.width) * r.bits + 31) / 32 * 4;
    const u64 offset = Le(f, 10, 4);
    // Two colours put the pixels at 54 + 8 = 62; a 24-bit file without a table has them at 54.
    if (offset != 54 + u64(r.colors) * 4) return r.error = "pixel offset", r;
    if (Le(f, 34, 4) != rowBytes * u64(r.height)) return r.error = "image size field", r;
    // The file must end exactly with the last row, so missing and surplus bytes are both refused.
    if (offset + rowBytes * u64(r.height) != f.size()) return r.error = "pixel data length", r;
    // A palette file needs at least one colour and at most as many as its bits can number: 4 at 2
    // bits.
    if (r.bits != 24 && (r.colors == 0 || r.colors > (1u << r.bits))) return r.error = "colour count", r;
    for (u32 i = 0; i < r.colors; ++i) {
        const size_t at = 54 + 4 * i;
        if (f[at + 3] != 0) return r.error = "colour table reserved byte", r;
        r.table.push_back(u32(f[at + 2]) << 16 | u32(f[at + 1]) << 8 | f[at]);
    }
    for (i32 y = 0; y < r.height; ++y) {
        // Turns the bottom-up file round: y = 0 is found in the last stored row.
        const size_t row = offset + size_t(r.height - 1 - y) * rowBytes;
        // Bytes that carry pixels: 3 pixels at 24 bits use 9 of a 12-byte row, and the other 3
        // must be zero.
        const u64 used = (u64(r.width) * r.bits + 7) / 8;
        for (u64 pad = used; pad < rowBytes; ++pad)
            if (f[row + pad] != 0) return r.error = "padding not zero", r;
        for (i32 x = 0; x < r.width; ++x) {
            if (r.bits == 24) {
                const size_t at = row + 3 * size_t(x);
                r.pixels.push_back(u32(f[at + 2]) << 16 | u32(f[at + 1]) << 8 | f[at]);
            } else {
                // Finds the pixel by its bit position, high bits first. At 1 bit, x = 8 is bit 8:
                // byte 1, shifted by 8 - 1 - 0 = 7, its top bit.
                const u64 bit = u64(x) * r.bits;
                const u32 byte = f[row + bit / 8];
                const u32 v = (byte >> (8 - r.bits - bit % 8)) & ((1u << r.bits) - 1);
                if (v >= r.colors) return r.error = "pixel outside the colour table", r;
                r.pixels.push_back(v);
            }
        }
        // Bits after the last pixel of a partly filled byte are zero.
        const u64 bitsUsed = u64(r.width) * r.bits;
        // Nine pixels at 1 bit use one bit of the second byte, so the mask is (1 << 7) - 1 = 0x7F.
        if (r.bits < 8 && bitsUsed % 8 && (f[row + bitsUsed / 8] & ((1u << (8 - bitsUsed % 8)) - 1)))
            return r.error = "bits after the last pixel", r;
    }
    return r;
}

// The shell's command -v exits with 0 only when it finds the program. Without it the tests still
// run and skip just this second opinion.
bool HaveIdentify() { return std::system("command -v identify >/dev/null 2>&1") == 0; }

// identify's "width height depth-of-file" line, or "" when it cannot read the file.
std::string Identify(const std::string& path) {
    // Error output is folded into the result, so a complaint from identify makes the comparison
    // with the plain "width height" fail. The path stands in single quotes and so must not contain
    // one.
    std::string cmd = "identify -format '%w %h' '" + path + "' 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return "";
    char buf[256] = {};
    std::string out;
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    return ::pclose(p) == 0 ? out : "";
}

// The label becomes both the test's name and the file's, so it has to be unique and made of
// letters, digits and underscores.
struct tBmpCase {
    const char* label;
    i32 width, height;
    u32 bits, colors;
};

class BmpWriter : public ::testing::TestWithParam<tBmpCase> {
protected:
    // The fixture object is built anew for each case, and the folder with it.
    tTempFolder folder_{"bmp_writer_"};
};

// Pixel values that use every bit of a byte, so that unmasked values spill.
u8 SourceByte(i32 x, i32 y) { return u8(x * 37 + y * 101 + 0xA5); }
// At (0, 0) this is 0x8421: the lowest bit of each 5-bit channel, and bit 15, which belongs to no
// channel and must not reach the file.
u16 SourceRgb(i32 x, i32 y) { return u16(x * 4099 + y * 257 + 0x8421); }

TEST_P(BmpWriter, WritesAFileThatReadsBackPixelForPixel) {
    const tBmpCase& c = GetParam();
    const std::string path = folder_ / (std::string(c.label) + ".bmp");
    // The writer takes one byte per pixel at every palette depth and does the packing itself.
    std::vector<u8> bytes(size_t(c.width) * size_t(c.height));
    std::vector<u16> rgb(bytes.size());
    for (i32 y = 0; y < c.height; ++y)
        for (i32 x = 0; x < c.width; ++x) {
            bytes[size_t(y) * c.width + x] = SourceByte(x, y);
            rgb[size_t(y) * c.width + x] = SourceRgb(x, y);
        }
    std::vector<u8> table(256 * 4);
    for (u32 i = 0; i < 256; ++i) {
        // The three channels run differently, so swapped ones show: entry 2 is blue 2, green 253,
        // red 14 and reads back as 0x0EFD02.
        table[4 * i] = u8(i);
        table[4 * i + 1] = u8(255 - i);
        table[4 * i + 2] = u8(i * 7);
        table[4 * i + 3] = 0xEE; // not copied
    }
    // Pixels at 16 bits are read as u16 values, the other depths as bytes.
    const void* pixels = c.bits == 16 ? static_cast<const void*>(rgb.data()) : bytes.data();
    ASSERT_EQ(WriteBmpFile(path.c_str(), pixels, c.width, c.height, c.bits, c.colors, table.data()), 1u);

    const tReadBmp r = ReadBmp(ReadBytes(path));
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.height, c.height);
    // A 16-bit request comes out as a 24-bit file without a colour table.
    ASSERT_EQ(r.bits, c.bits == 16 ? 24u : c.bits);
    ASSERT_EQ(r.colors, c.bits == 16 ? 0u : c.colors);
    // The cast wraps red just as the table did: entry 40 has 280 - 256 = 24.
    for (u32 i = 0; i < r.colors; ++i)
        EXPECT_EQ(r.table[i], u32(u8(i * 7)) << 16 | u32(255 - i) << 8 | i) << "colour " << i;
    for (i32 y = 0; y < c.height; ++y)
        for (i32 x = 0; x < c.width; ++x) {
            const u32 got = r.pixels[size_t(y) * c.width + x];
            if (c.bits == 16) {
                const u32 p = SourceRgb(x, y);
                // Each 5-bit channel moves to the top of its byte with the low three bits zero.
                // The first pixel, 0x8421, has 1 in each channel and gives 0x080808.
                const u32 want = ((p >> 10) & 0x1F) << 19 | ((p >> 5) & 0x1F) << 11 | (p & 0x1F) << 3;
                ASSERT_EQ(got, want) << "pixel " << x << "," << y;
            } else {
                // Only the low bits of a source byte may survive: 0xA5 at (0, 0) is 5 at 4 bits
                // and 1 at 1 bit.
                ASSERT_EQ(got, SourceByte(x, y) & ((1u << c.bits) - 1)) << "pixel " << x << "," << y;
            }
        }

    if (HaveIdentify()) {
        EXPECT_EQ(Identify(path), std::to_string(c.width) + " " + std::to_string(c.height));
    }
}

// Widths 1 to 4 at three bytes a pixel need 1, 2, 3 and 0 bytes of padding, which covers every
// remainder. The palette widths 9, 7 and 5 end in a partly filled byte.
INSTANTIATE_TEST_SUITE_P(
    Formats, BmpWriter,
    ::testing::Values(tBmpCase{"rgb_w1", 1, 3, 16, 0}, tBmpCase{"rgb_w2", 2, 3, 16, 0},
                      tBmpCase{"rgb_w3", 3, 2, 16, 0}, tBmpCase{"rgb_w4", 4, 2, 16, 0},
                      tBmpCase{"mono_w9", 9, 4, 1, 2}, tBmpCase{"two_bits", 7, 3, 2, 4},
                      tBmpCase{"four_bits_w5", 5, 3, 4, 16}, tBmpCase{"eight_bits", 19, 5, 8, 256}),
    [](const ::testing::TestParamInfo<tBmpCase>& info) { return std::string(info.param.label); });

TEST(BmpWriterLayout, ASixteenBitRowOfWidthOneIsThreePixelBytesAndOneZero) {
    tTempFolder folder("bmp_writer_");
    const std::string path = folder / "one.bmp";
    // All three channels at their maximum of 31, with bit 15 clear.
    const u16 white = 0x7FFF;
    ASSERT_EQ(WriteBmpFile(path.c_str(), &white, 1, 1, 16, 0, nullptr), 1u);
    const std::vector<u8> f = ReadBytes(path);
    // 54 bytes of headers and one row of 3 pixel bytes and 1 of padding.
    ASSERT_EQ(f.size(), 58u);
    EXPECT_EQ(Le(f, 10, 4), 54u);
    EXPECT_EQ(Le(f, 28, 2), 24u);
    // 31 << 3 is 0xF8, so full white stays a little below 0xFF.
    EXPECT_EQ(std::vector<u8>(f.begin() + 54, f.end()), (std::vector<u8>{0xF8, 0xF8, 0xF8, 0}));
}

// Holds a request that must be turned down; the fields are handed to WriteBmpFile as they stand.
struct tRefusedCase {
    const char* label;
    i32 width, height;
    u32 bits, colors;
};

class BmpWriterRefuses : public ::testing::TestWithParam<tRefusedCase> {};

TEST_P(BmpWriterRefuses, BeforeOpeningSoNoFileIsLeft) {
    const tRefusedCase& c = GetParam();
    tTempFolder folder("bmp_writer_");
    const std::string path = folder / "refused.bmp";
    // 64 bytes are plenty for the 2 x 2 cases but nowhere near the huge ones, so those have to be
    // refused before any pixel is read.
    std::vector<u8> pixels(64, 0x5A);
    std::vector<u8> table(256 * 4, 0x33);
    EXPECT_EQ(WriteBmpFile(path.c_str(), pixels.data(), c.width, c.height, c.bits, c.colors, table.data()), 0u);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Most cases break a single rule. 65536 x 32768 pixels at 3 bytes make 6 GiB; two rows of
// 0x7FFFFFFF bytes, each padded to 0x80000000, make 4 GiB, a product that wraps to 0 in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    BadRequests, BmpWriterRefuses,
    ::testing::Values(tRefusedCase{"bits24", 2, 2, 24, 0}, tRefusedCase{"bits32", 2, 2, 32, 0},
                      tRefusedCase{"bits3", 2, 2, 3, 8}, tRefusedCase{"bits0", 2, 2, 0, 1},
                      tRefusedCase{"no_colours", 2, 2, 8, 0}, tRefusedCase{"more_colours_than_bits", 2, 2, 1, 3},
                      tRefusedCase{"colours_257", 2, 2, 8, 257}, tRefusedCase{"width0", 0, 2, 8, 2},
                      tRefusedCase{"height0", 2, 0, 8, 2}, tRefusedCase{"negative_height", 2, -2, 8, 2},
                      tRefusedCase{"file_past_2gib", 65536, 32768, 16, 0},
                      tRefusedCase{"wide_rows_past_2gib", 0x7FFFFFFF, 2, 8, 2}),
    [](const ::testing::TestParamInfo<tRefusedCase>& info) { return std::string(info.param.label); });

TEST(BmpWriterFailure, AWriteThatFailsGivesZeroAndRemovesTheFile) {
    // /dev/full takes the open and refuses every write; a file of the folder stands in
    // for it through a symlink, so that what the writer removes is seen.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    tTempFolder folder("bmp_writer_");
    const std::string path = folder / "full.bmp";
    std::filesystem::create_symlink("/dev/full", path);
    // The whole file would be 54 + 8 + 16 = 78 bytes, so a writer that buffers its output meets
    // the error no sooner than at the flush or close.
    std::vector<u8> pixels(16, 1);
    std::vector<u8> table(8, 0);
    EXPECT_EQ(WriteBmpFile(path.c_str(), pixels.data(), 4, 4, 1, 2, table.data()), 0u);
    // Looks at the link itself rather than at its target: removing the path takes away the link,
    // while the device stays.
    EXPECT_FALSE(std::filesystem::is_symlink(path));
}

// The frame the screen shows, written at 4 bits with the 16 greys, reads back pixel for
// pixel.
class BmpScreenFrame : public GraphicsTest {};

TEST_F(BmpScreenFrame, AFlushedFrameAtFourBitsReadsBackPixelForPixel) {
    tResourceHandle handle;
    const tCanvasSize size{480, 480};
    const u32 mask = 0;
    const i32 kind = kCanvasSharedScreen;
    const u8 deep = 0;
    ASSERT_EQ(tInterfaceGraphics().CreateCanvas(&size, &mask, &kind, &deep, &handle), 0u);
    tCanvas& canvas = *CanvasOfHandle(handle);
    // Mixes x, y and their product so that neighbouring rows and columns differ and a shifted or
    // flipped picture can't match.
    for (i32 y = 0; y < 480; ++y)
        for (i32 x = 0; x < 480; ++x) canvas.PutPixel(x, y, u8((x / 3 + y * 7 + (x * y) % 5) & 15));
    // PutPixel changes only the canvas; the flush carries it to the screen that ReadLcdFrame
    // reads.
    ASSERT_EQ(tInterfaceGraphics().FlushCanvas(&handle), 0u);
    auto shown = std::make_unique<tLcdPicture>();
    ReadLcdFrame(*shown);

    std::vector<u8> frame(480 * 480);
    for (i32 y = 0; y < 480; ++y)
        for (i32 x = 0; x < 480; ++x) {
            // Unpacks two pixels a byte: column 3 is the low nibble of byte 1.
            const u8 b = shown->pixels[y * kLcdBytesPerRow + x / 2];
            frame[size_t(y) * 480 + x] = x & 1 ? b & 0x0F : b >> 4;
        }
    std::vector<u8> greys(16 * 4);
    for (u32 g = 0; g < 16; ++g) greys[4 * g] = greys[4 * g + 1] = greys[4 * g + 2] = u8(g * 17);

    tTempFolder folder("bmp_writer_");
    const std::string path = folder / "frame.bmp";
    const i32 w = 480, h = 480;
    const u32 bits = 4, colors = 16;
    // The interface takes the sizes and counts by pointer, hence the named constants above.
    ASSERT_EQ(tInterfaceGraphics().WriteBmpFile(path.c_str(), frame.data(), &w, &h, &bits, &colors, greys.data()), 1u);
    const tReadBmp r = ReadBmp(ReadBytes(path));
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.pixels.size(), frame.size());
    for (size_t i = 0; i < frame.size(); ++i) ASSERT_EQ(r.pixels[i], frame[i]) << "pixel " << i % 480 << "," << i / 480;
    // The loop compares the file only with the screen's picture. These two corners tie it to the
    // canvas: grey 0 at the top left and 9 at the bottom right, and since the bottom left is 9
    // too, an upside-down picture would fail.
    EXPECT_EQ(r.pixels[0], u32(canvas.GetPixel(0, 0)));
    EXPECT_EQ(r.pixels[480 * 479 + 479], u32(canvas.GetPixel(479, 479)));
    if (HaveIdentify()) {
        EXPECT_EQ(Identify(path), "480 480");
    }
}

} // namespace
