// tools/j2kdecode on streams opj_compress makes from sources written here.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/j2k/decode/decode_both.h"
#include "tests/j2k/support/corpus.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_folder.h"

#ifdef FF_J2KDECODE_TOOL

namespace {

// A binary PNM of `channels` (1 or 3) samples a pixel, maxval 2^bits - 1, 16-bit samples
// big-endian.
tBytes Pnm(uint32_t width, uint32_t height, uint32_t channels, uint32_t bits)
{
    std::string header = std::string(channels == 1 ? "P5" : "P6") + "\n" + std::to_string(width) + " " +
                         std::to_string(height) + "\n" + std::to_string((1u << bits) - 1) + "\n";
    tBytes out(header.begin(), header.end());
    uint32_t seed = 12345;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            for (uint32_t c = 0; c < channels; ++c) {
                seed = seed * 1103515245u + 12345u;
                uint32_t v = ((x * 7 + y * 3 + c * 50) * (bits > 8 ? 257u : 1u) + (seed >> 20) % 16) & ((1u << bits) - 1);
                if (bits > 8)
                    out.push_back(uint8_t(v >> 8));
                out.push_back(uint8_t(v));
            }
    return out;
}

void Write(const std::string& path, const tBytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The samples behind a PNM header (three lines, comments skipped).
tBytes PnmSamples(const tBytes& file)
{
    size_t at = 0;
    for (int lines = 0; lines < 3 && at < file.size();) {
        if (file[at] == '#') {
            while (at < file.size() && file[at] != '\n')
                ++at;
            ++at;
            continue;
        }
        while (at < file.size() && file[at] != '\n')
            ++at;
        ++at;
        ++lines;
    }
    return tBytes(file.begin() + long(std::min(at, file.size())), file.end());
}

int Shell(const std::string& command)
{
    return RunCommand(command + " >/dev/null 2>&1").status;
}

TEST(J2kdecodeTool, LosslessRegionReductionAndSixteenBitGrey)
{
    tTempFolder folder("j2kdecode-");
    const std::string dir = folder.Path() + "/";
    const std::string tool = FF_J2KDECODE_TOOL;
    const tBytes rgb = Pnm(70, 45, 3, 8), grey16 = Pnm(41, 33, 1, 16);
    Write(dir + "rgb.ppm", rgb);
    Write(dir + "grey16.pgm", grey16);
    ASSERT_EQ(Shell("opj_compress -i " + dir + "rgb.ppm -o " + dir + "rgb.j2k -n 4"), 0);
    ASSERT_EQ(Shell("opj_compress -i " + dir + "grey16.pgm -o " + dir + "grey16.jp2"), 0);

    ASSERT_EQ(Shell(tool + " " + dir + "rgb.j2k " + dir + "out.ppm"), 0);
    EXPECT_EQ(ReadFileBytes(dir + "out.ppm"), rgb);
    ASSERT_EQ(Shell(tool + " " + dir + "grey16.jp2 " + dir + "out16.pgm"), 0);
    EXPECT_EQ(ReadFileBytes(dir + "out16.pgm"), grey16);

    // A region is the source's crop.
    ASSERT_EQ(Shell(tool + " " + dir + "rgb.j2k " + dir + "crop.ppm --region 5,7,38,30"), 0);
    tBytes crop = ReadFileBytes(dir + "crop.ppm");
    tBytes expected;
    const tBytes samples = PnmSamples(rgb);
    for (uint32_t y = 7; y < 30; ++y)
        for (uint32_t x = 5; x < 38; ++x)
            for (uint32_t c = 0; c < 3; ++c)
                expected.push_back(samples[(size_t(y) * 70 + x) * 3 + c]);
    EXPECT_EQ(std::string(crop.begin(), crop.begin() + 13), "P6\n33 23\n255\n");
    EXPECT_EQ(PnmSamples(crop), expected);

    // --reduce 1 as opj_decompress -r 1 writes it.
    ASSERT_EQ(Shell(tool + " " + dir + "rgb.j2k " + dir + "half.ppm --reduce 1"), 0);
    ASSERT_EQ(Shell("opj_decompress -i " + dir + "rgb.j2k -o " + dir + "peer_half.ppm -r 1"), 0);
    EXPECT_EQ(PnmSamples(ReadFileBytes(dir + "half.ppm")), PnmSamples(ReadFileBytes(dir + "peer_half.ppm")));

    // PNG and the frame adapter's RGB565 frame come out as PNG files.
    EXPECT_EQ(Shell(tool + " " + dir + "rgb.j2k " + dir + "out.png"), 0);
    EXPECT_EQ(ReadFileBytes(dir + "out.png").size() > 8, true);
    EXPECT_NE(Shell(tool + " " + dir + "missing.j2k " + dir + "x.ppm"), 0);
    EXPECT_NE(Shell(tool + " " + dir + "rgb.j2k " + dir + "x.bmp"), 0);
}

TEST(J2kdecodeTool, BypassOverThirteenPassesDecodesLosslessly)
{
    // Level-shifted samples from -16 to 15 in every code-block: five bit-planes, 13 passes,
    // the later ones raw under selective arithmetic coding bypass.
    tTempFolder folder("j2kbypass-");
    const std::string dir = folder.Path() + "/";
    const uint32_t width = 96, height = 80;
    std::string header = "P5\n96 80\n255\n";
    tBytes source(header.begin(), header.end());
    std::vector<int32_t> samples;
    uint32_t seed = 99;
    for (uint32_t i = 0; i < width * height; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int32_t v = 112 + int32_t((seed >> 16) % 32);
        samples.push_back(v);
        source.push_back(uint8_t(v));
    }
    Write(dir + "grey.pgm", source);
    ASSERT_EQ(Shell("opj_compress -i " + dir + "grey.pgm -o " + dir + "bypass.j2k -n 1 -M 1"), 0);
    tDecoded decoded = OursDecode(ReadFileBytes(dir + "bypass.j2k"));
    ASSERT_EQ(decoded.result, 0);
    EXPECT_EQ(decoded.channels[0].samples, samples);
}

}  // namespace

#endif
