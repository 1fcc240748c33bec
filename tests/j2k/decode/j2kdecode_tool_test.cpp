// tools/j2kdecode on streams opj_compress makes from sources written here.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "tests/j2k/api/stream_builder.h"
#include "tests/j2k/decode/decode_both.h"
#include "tests/j2k/support/corpus.h"
#include "tests/j2k/support/public_streams.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_folder.h"

#ifdef FF_J2KDECODE_TOOL

namespace {

// A binary PNM of `channels` (1 or 3) samples a pixel, maxval 2^bits - 1, 16-bit samples
// big-endian.
tBytes Pnm(uint32_t width, uint32_t height, uint32_t channels, uint32_t bits) {
    // Three newline-ended lines, because the lossless test compares whole files, header included.
    // For 8 bits the last line is (1 << 8) - 1 = 255, for 16 bits 65535.
    std::string header = std::string(channels == 1 ? "P5" : "P6") + "\n" + std::to_string(width) +
                         " " + std::to_string(height) + "\n" + std::to_string((1u << bits) - 1) +
                         "\n";
    tBytes out(header.begin(), header.end());
    uint32_t seed = 12345;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            for (uint32_t c = 0; c < channels; ++c) {
                // A fixed seed and unsigned wrap-around make the same noise on every run. The
                // generator steps once a sample, so the three channels of a pixel get different
                // noise.
                seed = seed * 1103515245u + 12345u;
                // A gradient plus noise of 0 to 15, wrapped into range by the mask. At 8 bits, x =
                // 69, y = 44, c = 2 gives 483 + 132 + 100 = 715, and with no noise 715 & 255 =
                // 203. Above 8 bits the factor 257 moves the gradient through the high byte as
                // well.
                uint32_t v =
                    ((x * 7 + y * 3 + c * 50) * (bits > 8 ? 257u : 1u) + (seed >> 20) % 16) &
                    ((1u << bits) - 1);
                if (bits > 8) out.push_back(uint8_t(v >> 8));
                out.push_back(uint8_t(v));
            }
    return out;
}

// The stream is a temporary, so the file is flushed and closed before this returns and the command
// run next reads all of it. Failures are not reported here.
void Write(const std::string& path, const tBytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The samples behind a PNM header (three lines, comments skipped).
tBytes PnmSamples(const tBytes& file) {
    size_t at = 0;
    for (int lines = 0; lines < 3 && at < file.size();) {
        // Here `at` stands at the start of a line, so a # marks a comment line, which is skipped
        // without being counted. Once three lines are counted the loop ends, so a first sample
        // that happens to equal # is kept.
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
    // When the last line has no newline, `at` ends one past the file's size. The clamp then makes
    // the result empty instead of forming an iterator beyond the end.
    return tBytes(file.begin() + long(std::min(at, file.size())), file.end());
}

// A grey code-stream of empty packets (mid-grey when decoded).
tBytes EmptyGreyStream(uint32_t width, uint32_t height) {
    StreamSpec spec;
    // The tile is as large as the image, so the stream has a single tile whatever the size.
    spec.width = spec.tileWidth = width;
    spec.height = spec.tileHeight = height;
    return CodeStream(spec).data;
}

// Only the exit status is kept. Tests that look at a message call RunCommand themselves with 2>&1.
// Paths go into the command unquoted, so they must hold no spaces.
int Shell(const std::string& command) {
    return RunCommand(command + " >/dev/null 2>&1").status;
}

TEST(J2kdecodeTool, LosslessRegionReductionAndSixteenBitGrey) {
    tTempFolder folder("j2kdecode-");
    const std::string dir = folder.Path() + "/";
    const std::string tool = FF_J2KDECODE_TOOL;
    // Sizes that do not halve evenly, so low and high bands differ in length: 45 rows split into
    // 23 and 22, 70 columns into 35 and 35 and then 18 and 17.
    const tBytes rgb = Pnm(70, 45, 3, 8), grey16 = Pnm(41, 33, 1, 16);
    Write(dir + "rgb.ppm", rgb);
    Write(dir + "grey16.pgm", grey16);
    ASSERT_EQ(Shell("opj_compress -i " + dir + "rgb.ppm -o " + dir + "rgb.j2k -n 4"), 0);
    ASSERT_EQ(Shell("opj_compress -i " + dir + "grey16.pgm -o " + dir + "grey16.jp2"), 0);

    ASSERT_EQ(Shell(tool + " " + dir + "rgb.j2k " + dir + "out.ppm"), 0);
    // Whole files are compared, so the tool has to write the same three header lines as Pnm as
    // well as the same samples.
    EXPECT_EQ(ReadFileBytes(dir + "out.ppm"), rgb);
    ASSERT_EQ(Shell(tool + " " + dir + "grey16.jp2 " + dir + "out16.pgm"), 0);
    EXPECT_EQ(ReadFileBytes(dir + "out16.pgm"), grey16);

    // A region is the source's crop.
    ASSERT_EQ(Shell(tool + " " + dir + "rgb.j2k " + dir + "crop.ppm --region 5,7,38,30"), 0);
    tBytes crop = ReadFileBytes(dir + "crop.ppm");
    tBytes expected;
    const tBytes samples = PnmSamples(rgb);
    // The region is given as x0,y0,x1,y1 with the ends left out: 38 - 5 = 33 columns and 30 - 7 =
    // 23 rows, which the header below must show.
    for (uint32_t y = 7; y < 30; ++y)
        for (uint32_t x = 5; x < 38; ++x)
            for (uint32_t c = 0; c < 3; ++c)
                expected.push_back(samples[(size_t(y) * 70 + x) * 3 + c]);
    // The header is 3 + 6 + 4 = 13 bytes long.
    EXPECT_EQ(std::string(crop.begin(), crop.begin() + 13), "P6\n33 23\n255\n");
    EXPECT_EQ(PnmSamples(crop), expected);

    // --reduce 1 as opj_decompress -r 1 writes it.
    ASSERT_EQ(Shell(tool + " " + dir + "rgb.j2k " + dir + "half.ppm --reduce 1"), 0);
    ASSERT_EQ(Shell("opj_decompress -i " + dir + "rgb.j2k -o " + dir + "peer_half.ppm -r 1"), 0);
    // Only the samples are compared, since the two programs may write different headers, for
    // example with a comment line.
    EXPECT_EQ(PnmSamples(ReadFileBytes(dir + "half.ppm")),
              PnmSamples(ReadFileBytes(dir + "peer_half.ppm")));

    // PNG and the frame adapter's RGB565 frame come out as PNG files.
    EXPECT_EQ(Shell(tool + " " + dir + "rgb.j2k " + dir + "out.png"), 0);
    // A PNG signature alone is 8 bytes, so this asks for something after it. The pixels are not
    // compared.
    EXPECT_EQ(ReadFileBytes(dir + "out.png").size() > 8, true);
    // An input that does not exist and an output type the tool does not write must both end in a
    // failing status.
    EXPECT_NE(Shell(tool + " " + dir + "missing.j2k " + dir + "x.ppm"), 0);
    EXPECT_NE(Shell(tool + " " + dir + "rgb.j2k " + dir + "x.bmp"), 0);
}

TEST(J2kdecodeTool, BypassOverThirteenPassesDecodesLosslessly) {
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
        // Values 112 to 143, which become -16 to 15 once 128 is taken off. The magnitude 16 is
        // what needs the fifth bit-plane: one pass for the first plane and three for each of the
        // other four give 13.
        const int32_t v = 112 + int32_t((seed >> 16) % 32);
        samples.push_back(v);
        source.push_back(uint8_t(v));
    }
    Write(dir + "grey.pgm", source);
    // One resolution (-n 1) means no wavelet transform, so the code-blocks hold the level-shifted
    // samples themselves and the range above survives. -M 1 turns the bypass on.
    ASSERT_EQ(Shell("opj_compress -i " + dir + "grey.pgm -o " + dir + "bypass.j2k -n 1 -M 1"), 0);
    tDecoded decoded = OursDecode(ReadFileBytes(dir + "bypass.j2k"));
    ASSERT_EQ(decoded.result, 0);
    EXPECT_EQ(decoded.channels[0].samples, samples);
}

TEST(J2kdecodeTool, RegionsOverSmallCodeBlocksEqualTheWholeDecodeForBothFilters) {
    // 4 x 4 code-blocks: the code-blocks a region leaves out are really skipped.
    tTempFolder folder("j2kregion-");
    const std::string dir = folder.Path() + "/";
    Write(dir + "rgb.ppm", Pnm(96, 72, 3, 8));
    // Without an option the encoder uses the reversible 5/3 filter, with -I the irreversible 9/7.
    // The yardstick is the whole decode, not the source, so exact equality can be asked of the
    // lossy stream too.
    for (const char* filter : {"", " -I"}) {
        SCOPED_TRACE(filter);
        ASSERT_EQ(Shell("opj_compress -i " + dir + "rgb.ppm -o " + dir + "small.j2k -b 4,4 -n 4" +
                        filter),
                  0);
        const tBytes bytes = ReadFileBytes(dir + "small.j2k");
        tDecoded whole = OursDecode(bytes);
        ASSERT_EQ(whole.result, 0);
        // Each is x0, x1, y0, y1 with the ends left out, an order unlike the tool's --region. They
        // cover an inner area, the first and the last pixel of the 96 x 72 image, a wide strip,
        // and one column that reaches the bottom edge.
        const int32_t regions[][4] = {
            {40, 47, 30, 36}, {0, 1, 0, 1}, {95, 96, 71, 72}, {17, 60, 5, 9}, {8, 9, 64, 72}};
        for (const auto& r : regions) {
            tDecodeOptions options;
            options.region = true;
            options.x0 = r[0];
            options.x1 = r[1];
            options.y0 = r[2];
            options.y1 = r[3];
            tDecoded part = OursDecode(bytes, options);
            ASSERT_EQ(part.result, 0);
            for (size_t c = 0; c < 3; ++c) {
                const tChannel& w = whole.channels[c];
                std::vector<int32_t> crop;
                for (int32_t y = r[2]; y < r[3]; ++y)
                    for (int32_t x = r[0]; x < r[1]; ++x)
                        crop.push_back(w.samples[size_t(y) * w.width + size_t(x)]);
                EXPECT_EQ(part.channels[c].samples, crop)
                    << r[0] << "," << r[2] << " channel " << c;
            }
        }
    }
}

TEST(J2kdecodeTool, AnImageLargerThanTheMemoryLimitIsRefusedBeforeItIsDecoded) {
    tTempFolder folder("j2klimit-");
    const std::string dir = folder.Path() + "/";
    const std::string tool = FF_J2KDECODE_TOOL;
    // 1024 x 2,098,808 grey samples: 8 GiB of channel planes, above the default 1 GiB.
    Write(dir + "tall.j2k", EmptyGreyStream(1024, 2098808));
    tRun run = RunCommand(tool + " " + dir + "tall.j2k " + dir + "tall.pgm 2>&1");
    EXPECT_NE(run.status, 0);
    // 1024 x 2,098,808 samples of 4 bytes are 8198.5 MiB, rounded up to 8199. In 32 bits that byte
    // count would wrap to about 6.5 MiB and pass the limit, so the figure also shows that the sum
    // is done in wider arithmetic.
    EXPECT_NE(run.output.find("needs 8199 MiB, more than the memory limit of 1024 MiB"),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(ReadFileBytes(dir + "tall.pgm").empty());

    // 600 x 500 (1.2 MB of planes) under a limit of 1 MiB, then of 2 MiB.
    Write(dir + "small.j2k", EmptyGreyStream(600, 500));
    run = RunCommand(tool + " " + dir + "small.j2k " + dir + "small.pgm --memory-limit 1 2>&1");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("memory limit of 1 MiB"), std::string::npos) << run.output;
    EXPECT_EQ(Shell(tool + " " + dir + "small.j2k " + dir + "small.pgm --memory-limit 2"), 0);
    // One byte a sample after a header of 3 + 8 + 4 = 15 bytes.
    EXPECT_EQ(ReadFileBytes(dir + "small.pgm").size(), 600u * 500 + 15);
    EXPECT_NE(Shell(tool + " " + dir + "small.j2k " + dir + "small.pgm --memory-limit 0"), 0);
}

TEST(J2kdecodeTool, AStreamAskingForFarMoreThanItsBytesHoldIsRefusedWithTheReason) {
    tTempFolder folder("j2kbigloop-");
    const std::string out = folder.Path() + "/bigloop.pgm";
    tRun run = RunCommand(std::string(FF_J2KDECODE_TOOL) + " " +
                          PublicStreamPath("issue1472-bigloop.j2k") + " " + out + " 2>&1");
    EXPECT_NE(run.status, 0);
    // Both the result code and its explanation must reach the user, and below, no output may be
    // left behind.
    EXPECT_NE(run.output.find("decode gives -50 (the input ends before what it declares"),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(ReadFileBytes(out).empty());
}

TEST(J2kdecodeTool, Rgb565TakesOrdinaryImagesAndNamesWhatItCannotHold) {
    tTempFolder folder("j2krgb565-");
    const std::string dir = folder.Path() + "/";
    const std::string tool = FF_J2KDECODE_TOOL;
    for (const char* name : {"p0_01.j2k", "a1_mono.j2c"}) {
        SCOPED_TRACE(name);
        tRun run = RunCommand(tool + " " + PublicStreamPath(name) + " " + dir +
                              "frame.png --rgb565 2>&1");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_GT(ReadFileBytes(dir + "frame.png").size(), 8u);
    }
    // 30000 x 30000 grey in one tile: its code-block records alone outgrow the arena.
    Write(dir + "huge.j2k", EmptyGreyStream(30000, 30000));
    tRun run = RunCommand(tool + " " + dir + "huge.j2k " + dir + "huge.png --rgb565 2>&1");
    EXPECT_NE(run.status, 0);
    // The message has to name the adapter's memory as the reason, so a failure for another cause
    // does not pass.
    EXPECT_NE(run.output.find("needs more than the frame adapter's 8 MiB of decoder memory"),
              std::string::npos)
        << run.output;
}

TEST(J2kdecodeTool, TheMemoryLimitWeighsWhatTheRegionNeeds) {
    tTempFolder folder("j2kregionlimit-");
    const std::string dir = folder.Path() + "/";
    const std::string tool = FF_J2KDECODE_TOOL;
    // 600 x 500 grey: 1.2 MB of planes for the whole image, above a limit of 1 MiB.
    Write(dir + "small.j2k", EmptyGreyStream(600, 500));
    struct Case {
        const char* region;
        bool decodes;
        uint32_t width, height;
    };
    // At 4 bytes a sample, 300 x 500 takes 600,000 bytes, under the 1,048,576 of the limit. The
    // second region runs past the right edge and is cut at x = 600, leaving 590 x 400, or 944,000
    // bytes. The third is the whole image, 1,200,000 bytes, which the message rounds up to 2 MiB.
    const Case cases[] = {{"0,0,300,500", true, 300, 500},
                          {"10,20,610,420", true, 590, 400},
                          {"0,0,600,500", false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        const std::string out = dir + "part.pgm";
        // All cases write to the same path, so the file of the case before is removed and cannot
        // be taken for this one's.
        std::remove(out.c_str());
        tRun run = RunCommand(tool + " " + dir + "small.j2k " + out +
                              " --memory-limit 1 --region " + c.region + " 2>&1");
        if (!c.decodes) {
            EXPECT_NE(run.status, 0);
            EXPECT_NE(
                run.output.find("the region needs 2 MiB, more than the memory limit of 1 MiB"),
                std::string::npos)
                << run.output;
            continue;
        }
        ASSERT_EQ(run.status, 0) << run.output;
        const tBytes written = ReadFileBytes(out);
        const std::string header = "P5\n" + std::to_string(c.width) + " " +
                                   std::to_string(c.height) + "\n255\n";
        // Checked first because the next line reads header.size() bytes from the start.
        ASSERT_GE(written.size(), header.size());
        EXPECT_EQ(std::string(written.begin(), written.begin() + long(header.size())), header);
        EXPECT_EQ(written.size(), size_t(c.width) * c.height + header.size());
    }
}

} // namespace

#endif
