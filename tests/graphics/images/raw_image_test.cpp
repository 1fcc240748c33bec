// Raw images: the packed size allocates or releases the bytes; the stream form is u16
// width, u16 height, then the bytes, and a short stream leaves the image as it was.
#include "graphics/images/raw_image.h"
#include "lib/serialize/serialize.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stream over one fixed block of bytes that it owns: with Refill and Flush both returning false,
// the attached bytes are all a reader gets and all the room a writer has.
class tBytesStream : public tSerialize {
public:
    // Attaches the member, not the parameter, which is empty once it has been moved from.
    explicit tBytesStream(std::vector<u8> bytes) : bytes_(std::move(bytes)) {
        Attach(bytes_.data(), i32(bytes_.size()));
    }
    // The parentheses make a vector of `room` zero bytes, which serves as the space to write into.
    explicit tBytesStream(i32 room) : bytes_(size_t(room)) { Attach(bytes_.data(), room); }

protected:
    bool Refill(u8*) override { return false; }
    bool Flush() override { return false; }

private:
    std::vector<u8> bytes_;
};

// One image goes through all the cases, so a size with a zero half must also drop the bytes that
// an earlier case allocated. Width is the low half: 0xFFFF0001 gives width 1 and height 0xFFFF.
TEST(RawImage, PackedSizeAllocatesOnlyWhenBothHalvesAreSet) {
    struct {
        u32 packed;
        u16 width, height;
        bool data;
    } const cases[] = {
        {PackImageSize(3, 2), 3, 2, true},
        {PackImageSize(0, 5), 0, 5, false},
        {PackImageSize(5, 0), 5, 0, false},
        {0xFFFF0001u, 1, 0xFFFF, true},
        {0, 0, 0, false},
    };
    tRawImage image;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.packed);
        ASSERT_TRUE(image.SetPackedSize(c.packed));
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(bool(image.data), c.data);
        EXPECT_EQ(image.PackedSize(), c.packed);
        if (c.data) {
            // Touches the last byte, index 5 for 3 x 2, to show that the block reaches its full
            // length and starts zeroed.
            EXPECT_EQ(image.data.Get()[image.ByteCount() - 1], 0);
        }
    }
}

TEST(RawImage, StreamFormRoundTripsAndAShortStreamChangesNothing) {
    tRawImage image;
    ASSERT_TRUE(image.SetPackedSize(PackImageSize(3, 2)));
    for (u32 i = 0; i < 6; ++i) image.data.Get()[i] = u8(10 + i);
    tBytesStream out(64);
    image.Write(out);
    // Two bytes of width, two of height and 3 * 2 = 6 image bytes make 10.
    ASSERT_EQ(out.WritePosition(), 10);
    const std::vector<u8> written(out.Buffer(), out.Buffer() + 10);
    EXPECT_EQ(written, (std::vector<u8>{3, 0, 2, 0, 10, 11, 12, 13, 14, 15}));

    tRawImage back;
    tBytesStream in(written);
    ASSERT_TRUE(back.Read(in));
    EXPECT_EQ(back.PackedSize(), PackImageSize(3, 2));
    EXPECT_EQ(back.data.Get()[5], 15);

    // The cuts end before the width, in the middle of the height and one byte short of the image;
    // `back` still holds the 3 x 2 image, so a partial change would show.
    for (size_t cut : {size_t(0), size_t(3), size_t(9)}) {
        tBytesStream shortStream(std::vector<u8>(written.begin(), written.begin() + i64(cut)));
        EXPECT_FALSE(back.Read(shortStream)) << cut;
        EXPECT_EQ(back.PackedSize(), PackImageSize(3, 2)) << cut;
        EXPECT_EQ(back.data.Get()[0], 10) << cut;
    }

    // Width 0 and height 7 need no image bytes, so four bytes are a whole stream, and reading it
    // releases the bytes `back` held.
    tBytesStream emptyImage(std::vector<u8>{0, 0, 7, 0});
    ASSERT_TRUE(back.Read(emptyImage));
    EXPECT_EQ(back.height, 7);
    EXPECT_FALSE(back.data);
}

} // namespace
