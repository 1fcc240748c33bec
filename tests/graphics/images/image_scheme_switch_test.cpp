// Image reads while another thread switches schemes: under the lock every image of the
// group is the active scheme's, and a bitmap taken under the lock stays wholly one
// scheme's after the lock is left and the scheme has moved on (re-rendering never writes
// into a bitmap in use).
#include "graphics/colors/color_ids.h"
#include "graphics/images/image_loader.h"
#include "tests/graphics/image_fixture.h"

#include <atomic>
#include <thread>
#include <vector>

namespace {

using ImageSchemeSwitch = ImageGroupsTest;

using tBytes = std::vector<u8>;

tBytes BytesOf(const tByteMatrix& b) { return tBytes(b.data.Get(), b.data.Get() + b.ByteCount()); }

TEST_F(ImageSchemeSwitch, EveryImageReadIsWhollyOneSchemes) {
    ASSERT_EQ(LoadBuiltInImages(), 0u);
    // A tall image whose rows differ in every scheme (Paper / WindowBack: 15 11, 11 11, 15 4).
    tRawImage tall;
    ASSERT_TRUE(tall.SetPackedSize(PackImageSize(8, 200)));
    for (u32 i = 0; i < tall.ByteCount(); ++i) tall.data.Get()[i] = (i / 8) % 2 ? kColorPaper : kColorWindowBack;
    ASSERT_EQ(SetImageGroupSize(0, 37, 0), 0u);
    ASSERT_EQ(SetImageRef(0, 36, tall, 0), 0u);

    const tImageGroup& g = *ImageGroupAt(0);
    const i32 count = g.imageCount;
    std::vector<tBytes> expected[3];
    for (u16 s = 0; s < 3; ++s) {
        SwitchScheme(s);
        for (i32 i = 0; i < count; ++i) {
            const tImageRecord& r = *g.images.At(u32(i));
            expected[s].push_back(r.rendered ? BytesOf(*r.rendered) : tBytes());
        }
    }
    ASSERT_NE(expected[0][36], expected[1][36]);
    ASSERT_NE(expected[1][36], expected[2][36]);

    std::atomic<bool> stop{false};
    std::thread switcher([&] {
        for (u16 n = 0; !stop; ++n) SwitchScheme(u16(n % 3));
    });
    u32 seen[3] = {};
    for (int round = 0; round < 100; ++round) {
        u32 scheme = 0;
        std::vector<tByteMatrixRef> taken(static_cast<size_t>(count));
        {
            tServerLockGuard guard(GraphicsServer().Lock());
            scheme = GraphicsServer().ActiveScheme();
            ASSERT_LT(scheme, 3u);
            for (i32 i = 0; i < count; ++i) {
                taken[size_t(i)] = g.images.At(u32(i))->rendered;
                const tBytes now = taken[size_t(i)] ? BytesOf(*taken[size_t(i)]) : tBytes();
                ASSERT_EQ(now, expected[scheme][size_t(i)]) << "round " << round << " image " << i;
            }
        }
        ++seen[scheme];
        // Hold the bitmaps until the switcher has moved on to another scheme (bounded).
        for (int wait = 0; wait < 100000 && GraphicsServer().ActiveScheme() == scheme; ++wait)
            std::this_thread::yield();
        for (i32 i = 0; i < count; ++i) {
            const tBytes later = taken[size_t(i)] ? BytesOf(*taken[size_t(i)]) : tBytes();
            ASSERT_EQ(later, expected[scheme][size_t(i)]) << "round " << round << " image " << i;
        }
        // Before the kernel runs the heap and the reference counts are not locked of their
        // own: drop the references under the server lock the switcher renders under.
        tServerLockGuard guard(GraphicsServer().Lock());
        taken.clear();
    }
    stop = true;
    switcher.join();
    EXPECT_GT(seen[0] + seen[1] + seen[2], 0u);
}

} // namespace
