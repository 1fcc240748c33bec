// WriteBmpFile: each file read back by a reader of its own (headers, colour table, every
// pixel) and by ImageMagick's identify; refused requests leave no file; a screen frame
// reads back pixel for pixel.
#include "tests/graphics/bmp_reader.h"
#include "graphics/files/bmp_writer.h"
#include "tests/graphics/graphics_fixture.h"
#include "host/display/screen_buffer.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// identify's "width height depth-of-file" line, or "" when it cannot read the file.
std::string Identify(const std::string& path) {
    // The format has no line end and the result is compared whole, so any warning that 2>&1 brings
    // into the output also fails the comparison.
    const tRun run = RunCommand("identify -format '%w %h' '" + path + "' 2>&1");
    return run.status == 0 ? run.output : "";
}

// At 16 bits the pixels are u16 values and colors is 0; at the other depths they are one byte
// each, with a table of colors entries.
struct tBmpCase {
    // The label names both the file and the test instance, so it must be unique and made of
    // letters, digits and underscores.
    const char* label;
    i32 width, height;
    u32 bits, colors;
    // identify refuses 2-bit files ("unsupported bits per pixel"), so those are read by
    // the tests' own reader alone.
    bool identifyReads = true;
};

class BmpWriter : public ::testing::TestWithParam<tBmpCase> {
protected:
    tTempFolder folder_{"bmp_writer_"};
};

// Pixel values that use every bit of a byte, so that unmasked values spill.
u8 SourceByte(i32 x, i32 y) { return u8(x * 37 + y * 101 + 0xA5); }
// Bit 15 lies outside the three 5-bit channels. Pixel (0, 0) is 0x8421: that bit plus 1 in each
// channel.
u16 SourceRgb(i32 x, i32 y) { return u16(x * 4099 + y * 257 + 0x8421); }

TEST_P(BmpWriter, WritesAFileThatReadsBackPixelForPixel) {
    const tBmpCase& c = GetParam();
    const std::string path = folder_ / (std::string(c.label) + ".bmp");
    // Both sources are packed row after row without padding; the writer has to add what the file's
    // rows need.
    std::vector<u8> bytes(size_t(c.width) * size_t(c.height));
    std::vector<u16> rgb(bytes.size());
    for (i32 y = 0; y < c.height; ++y)
        for (i32 x = 0; x < c.width; ++x) {
            bytes[size_t(y) * c.width + x] = SourceByte(x, y);
            rgb[size_t(y) * c.width + x] = SourceRgb(x, y);
        }
    std::vector<u8> table(256 * 4);
    for (u32 i = 0; i < 256; ++i) {
        table[4 * i] = u8(i);
        table[4 * i + 1] = u8(255 - i);
        table[4 * i + 2] = u8(i * 7);
        table[4 * i + 3] = 0xEE; // not copied
    }
    // Only 16-bit cases read the u16 source. The cast gives both branches of the conditional a
    // common pointer type.
    const void* pixels = c.bits == 16 ? static_cast<const void*>(rgb.data()) : bytes.data();
    ASSERT_EQ(WriteBmpFile(path.c_str(), pixels, c.width, c.height, c.bits, c.colors, table.data()), 1u);

    const tReadBmp r = ReadBmp(ReadBytes(path));
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.height, c.height);
    // 16-bit sources are stored as 24-bit pixels without a colour table, so the table loop below
    // runs zero times for them.
    ASSERT_EQ(r.bits, c.bits == 16 ? 24u : c.bits);
    ASSERT_EQ(r.colors, c.bits == 16 ? 0u : c.colors);
    for (u32 i = 0; i < r.colors; ++i)
        EXPECT_EQ(r.table[i], u32(u8(i * 7)) << 16 | u32(255 - i) << 8 | i) << "colour " << i;
    for (i32 y = 0; y < c.height; ++y)
        for (i32 x = 0; x < c.width; ++x) {
            const u32 got = r.pixels[size_t(y) * c.width + x];
            if (c.bits == 16) {
                const u32 p = SourceRgb(x, y);
                // Each 5-bit channel moves to the top of its byte with the low three bits zero:
                // 0x8421 becomes 0x080808, bit 15 dropped.
                const u32 want = ((p >> 10) & 0x1F) << 19 | ((p >> 5) & 0x1F) << 11 | (p & 0x1F) << 3;
                ASSERT_EQ(got, want) << "pixel " << x << "," << y;
            } else {
                // Only the low bits of a source byte may arrive: 0xA5 at (0, 0) reads back as 5 at
                // 4 bits and as 1 at 1 bit.
                ASSERT_EQ(got, SourceByte(x, y) & ((1u << c.bits) - 1)) << "pixel " << x << "," << y;
            }
        }

    if (c.identifyReads) {
        EXPECT_EQ(Identify(path), std::to_string(c.width) + " " + std::to_string(c.height));
    }
}

// BMP rows are padded to 4 bytes. Widths 1 to 4 at 24 bits take 3, 6, 9 and 12 bytes, so they need
// 1, 2, 3 and 0 bytes of padding. The widths 9, 7 and 5 at low depths end in a partly used byte.
INSTANTIATE_TEST_SUITE_P(
    Formats, BmpWriter,
    ::testing::Values(tBmpCase{"rgb_w1", 1, 3, 16, 0}, tBmpCase{"rgb_w2", 2, 3, 16, 0},
                      tBmpCase{"rgb_w3", 3, 2, 16, 0}, tBmpCase{"rgb_w4", 4, 2, 16, 0},
                      tBmpCase{"mono_w9", 9, 4, 1, 2}, tBmpCase{"two_bits", 7, 3, 2, 4, false},
                      tBmpCase{"four_bits_w5", 5, 3, 4, 16}, tBmpCase{"eight_bits", 19, 5, 8, 256}),
    [](const ::testing::TestParamInfo<tBmpCase>& info) { return std::string(info.param.label); });

TEST(BmpWriterLayout, ASixteenBitRowOfWidthOneIsThreePixelBytesAndOneZero) {
    tTempFolder folder("bmp_writer_");
    const std::string path = folder / "one.bmp";
    const u16 white = 0x7FFF;
    // A null table is accepted here because a 16-bit source has no colours to look up.
    ASSERT_EQ(WriteBmpFile(path.c_str(), &white, 1, 1, 16, 0, nullptr), 1u);
    const std::vector<u8> f = ReadBytes(path);
    // 14 bytes of file header, 40 of info header and one padded row of 4 make 58. The fields read
    // below are the pixel offset at 10 and the bit count at 28.
    ASSERT_EQ(f.size(), 58u);
    EXPECT_EQ(Le(f, 10, 4), 54u);
    EXPECT_EQ(Le(f, 28, 2), 24u);
    EXPECT_EQ(std::vector<u8>(f.begin() + 54, f.end()), (std::vector<u8>{0xF8, 0xF8, 0xF8, 0}));
}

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
    // The buffer holds only 64 bytes while some cases claim far more, so a request must be refused
    // before its pixels are read.
    std::vector<u8> pixels(64, 0x5A);
    std::vector<u8> table(256 * 4, 0x33);
    EXPECT_EQ(WriteBmpFile(path.c_str(), pixels.data(), c.width, c.height, c.bits, c.colors, table.data()), 0u);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// bits3 and bits0 come with colour counts that fit their depth (8 and 1), so only the depth can
// refuse them. file_past_2gib needs 196608 x 32768 bytes, 6 GiB. In wide_rows_past_2gib a row pads
// to 2^31 bytes and two rows make 2^32, which would wrap to 0 in 32-bit arithmetic.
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
    // The whole file would be 78 bytes (54 of headers, 8 of table, 16 of rows), so a buffered
    // writer may meet the error only when it flushes or closes.
    std::vector<u8> pixels(16, 1);
    std::vector<u8> table(8, 0);
    EXPECT_EQ(WriteBmpFile(path.c_str(), pixels.data(), 4, 4, 1, 2, table.data()), 0u);
    // is_symlink looks at the link itself, whereas exists would follow it to the device and be
    // true for as long as the link stood.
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
    // The mask keeps each value within 4 bits, and the pattern changes along both axes, so shifted
    // or swapped rows show up. The first pixel is 0 and the last is 9.
    for (i32 y = 0; y < 480; ++y)
        for (i32 x = 0; x < 480; ++x) canvas.PutPixel(x, y, u8((x / 3 + y * 7 + (x * y) % 5) & 15));
    // The flush has to come before ReadLcdFrame, which reads what the screen shows and not the
    // canvas.
    ASSERT_EQ(tInterfaceGraphics().FlushCanvas(&handle), 0u);
    auto shown = std::make_unique<tLcdPicture>();
    ReadLcdFrame(*shown);

    tTempFolder folder("bmp_writer_");
    const std::string path = folder / "frame.bmp";
    ASSERT_TRUE(FrameReadsBackFromBmp(*shown, path));
    const tReadBmp r = ReadBmp(ReadBytes(path));
    // The corners are compared with the canvas itself, not with the frame read from the screen,
    // which ties the file to what was drawn; a picture flipped top to bottom would fail here.
    EXPECT_EQ(r.pixels[0], u32(canvas.GetPixel(0, 0)));
    EXPECT_EQ(r.pixels[480 * 479 + 479], u32(canvas.GetPixel(479, 479)));
    EXPECT_EQ(Identify(path), "480 480");
}

} // namespace
