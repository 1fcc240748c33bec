// The WAV recording: its header, and sizes that stay right as it grows and when closed.
#include "host/audio/wav_file.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Binary mode keeps the bytes as stored, with no newline translation. A file that can't be opened
// gives an empty vector.
std::vector<u8> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads the lowest byte first. Each byte is widened to u32 before the shift so that a top byte of
// 0x80 or more doesn't land in the sign bit of an int. The caller must make sure that at + 3 is
// inside the vector.
u32 Le32(const std::vector<u8>& b, size_t at) {
    return u32(b[at]) | u32(b[at + 1]) << 8 | u32(b[at + 2]) << 16 | u32(b[at + 3]) << 24;
}
u16 Le16(const std::vector<u8>& b, size_t at) { return u16(b[at] | b[at + 1] << 8); }

TEST(WavFile, HeaderDescribes48kHzMono16BitPcm) {
    u8 h[44];
    tWavWriter::Header(h, 48000, 1000);
    const std::vector<u8> b(h, h + 44);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // 1000 samples of 2 bytes are 2000 bytes of data. The RIFF size adds the 36 header bytes that
    // follow the size field itself.
    EXPECT_EQ(Le32(b, 4), 36u + 2000u);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Le32(b, 16), 16u);
    EXPECT_EQ(Le16(b, 20), 1u);     // PCM
    EXPECT_EQ(Le16(b, 22), 1u);     // mono
    EXPECT_EQ(Le32(b, 24), 48000u); // rate
    EXPECT_EQ(Le32(b, 28), 96000u); // bytes per second
    EXPECT_EQ(Le16(b, 32), 2u);     // frame
    EXPECT_EQ(Le16(b, 34), 16u);    // bits
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(Le32(b, 40), 2000u);
    // A recording longer than 32 bits can say keeps the largest sizes.
    tWavWriter::Header(h, 48000, u64(1) << 32);
    // 2^32 samples need 2^33 bytes, so the field must stop at its maximum instead of wrapping
    // round to a small size.
    EXPECT_EQ(Le32(std::vector<u8>(h, h + 44), 4), 0xFFFFFFFFu);
}

TEST(WavFile, SizesAreRightWhileGrowingAndAfterClose) {
    tTempFolder folder("ff_wav_");
    const std::string path = folder / "r.wav";
    tWavWriter wav;
    ASSERT_TRUE(wav.Open(path, 48000));
    EXPECT_EQ(Bytes(path).size(), 44u);
    const i16 samples[3] = {1, -2, 0x1234};
    ASSERT_TRUE(wav.Append(samples, 3));
    ASSERT_TRUE(wav.Append(nullptr, 2000)); // silence, more than one chunk of it
    // The file is read while the writer is still open, so each Append must leave both the samples
    // and the updated sizes in it.
    std::vector<u8> b = Bytes(path);
    ASSERT_EQ(b.size(), 44u + 2 * 2003);
    EXPECT_EQ(Le32(b, 4), 36u + 2 * 2003);
    EXPECT_EQ(Le32(b, 40), 2u * 2003);
    EXPECT_EQ(Le16(b, 44), 1u);
    // -2 is 0xFFFE in two's complement.
    EXPECT_EQ(Le16(b, 46), 0xFFFEu);
    EXPECT_EQ(Le16(b, 48), 0x1234u);
    EXPECT_EQ(Le16(b, 50), 0u);
    EXPECT_TRUE(wav.Close());
    EXPECT_FALSE(wav.IsOpen());
    // Closing must not change a byte, as the header was already right.
    EXPECT_EQ(Bytes(path), b);
    EXPECT_FALSE(wav.Append(samples, 1)); // closed
}

// Open doesn't create missing folders. After it fails the writer stays closed, and Close then
// reports false.
TEST(WavFile, OpenFailsWhereNoFileCanBeMade) {
    tTempFolder folder("ff_wav_");
    tWavWriter wav;
    EXPECT_FALSE(wav.Open(folder / "no/such/folder/r.wav", 48000));
    EXPECT_FALSE(wav.IsOpen());
    EXPECT_FALSE(wav.Close());
}

} // namespace
