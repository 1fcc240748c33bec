// Scheme changes between tasks: one task switches the colour scheme at every scheduler
// tick while another draws tall colour-id images and is pre-empted inside the blits.
// Every image drawn is wholly the scheme's that was active when its blit began: the
// re-rendering swaps fresh bitmaps in and never writes into the one being drawn.
#include "graphics/canvas/canvas.h"
#include "graphics/colors/color_ids.h"
#include "graphics/images/image_group.h"
#include "graphics/images/image_groups.h"
#include "graphics/server/graphics_server.h"
#include "host/display/screen_buffer.h"
#include "tests/support/kernel_fixture.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

namespace image_scheme_tasks_test {

namespace {

constexpr i32 kGroup = 1;
constexpr i32 kImages = 2;
constexpr i32 kWidth = 16;
// Tall enough that the row copier lets interrupts in several times a blit.
constexpr i32 kHeight = 1200;
constexpr u32 kSchemes = 3;

using tPicture = std::vector<u8>;

// Rows alternating between two colour ids whose greys differ in every scheme's pairing:
// Paper / WindowBack give 15 11, 11 11, 15 4; ListBack / Paper 15 15, 15 11, 4 15.
void StoreTallImage(i32 index, u8 evenRows, u8 oddRows) {
    tRawImage image;
    ASSERT_TRUE(image.SetPackedSize(PackImageSize(kWidth, kHeight)));
    for (i32 y = 0; y < kHeight; ++y)
        std::memset(image.data.Get() + y * kWidth, y % 2 ? oddRows : evenRows, kWidth);
    ASSERT_EQ(SetImageRef(kGroup, index, image, 0), 0u);
}

tPicture PictureOf(const tCanvas& canvas) {
    tPicture p;
    for (i32 y = 0; y < canvas.Height(); ++y)
        for (i32 x = 0; x < canvas.Width(); ++x) p.push_back(canvas.GetPixel(x, y));
    return p;
}

void ApplyScheme(u16 scheme) {
    tDisplayOptions d = DefaultDisplayOptions();
    d.words[tDisplayOptions::kScheme] = scheme;
    GraphicsServer().ApplyDisplayOptions(d);
}

class SchemeSwitchTasks : public KernelFixture {
protected:
    void SetUp() override {
        KernelFixture::SetUp();
        GraphicsServer().Reset();
        CreateScreenBuffer();
        ClearAllImageGroups();
    }
    void TearDown() override {
        KernelFixture::TearDown(); // the tasks are gone
        // The reset leaves the kernel marked running: back to the host lock for the
        // graphics tests that use the server from plain threads.
        ClearKernelRunningForTests();
        canvas_.reset();
        ClearAllImageGroups();
        GraphicsServer().SetSchemeChangedHook(nullptr);
    }

    // Released after the kernel stopped (its release takes the server lock).
    std::unique_ptr<tCanvas> canvas_;
};

TEST_F(SchemeSwitchTasks, EveryImageDrawnWhilePreemptedIsWhollyOneSchemes) {
    ASSERT_EQ(SetImageGroupSize(kGroup, kImages, 0), 0u);
    StoreTallImage(0, kColorPaper, kColorWindowBack);
    StoreTallImage(1, kColorListBack, kColorPaper);
    canvas_.reset(new tCanvas(kWidth, kHeight, false, 0, false));
    tCanvas* canvas = canvas_.get();
    ASSERT_FALSE(canvas->IsUnusable());
    ASSERT_TRUE(canvas->SelectImageGroup(kGroup));

    // Each image as each scheme draws it.
    tPicture expected[kSchemes][kImages];
    for (u32 s = 0; s < kSchemes; ++s) {
        ApplyScheme(u16(s));
        for (i32 i = 0; i < kImages; ++i) {
            std::memset(canvas->PixelData(), 0, canvas->Bitmap().ByteCount());
            ASSERT_TRUE(canvas->DrawImage(0, 0, i, false, false));
            expected[s][i] = PictureOf(*canvas);
        }
    }
    for (i32 i = 0; i < kImages; ++i)
        for (u32 a = 0; a < kSchemes; ++a)
            for (u32 b = a + 1; b < kSchemes; ++b)
                ASSERT_NE(expected[a][i], expected[b][i]) << "image " << i << ", schemes " << a << ", " << b;
    ApplyScheme(0);

    // Switch n applies scheme n % 3 and then sets `switches` to n, so a blit that began
    // with `switches` at b and ended with it at a saw only the schemes of switches b..a.
    std::atomic<bool> stop{false};
    std::atomic<bool> drawerDone{false};
    std::atomic<u32> switches{0};
    u32 blits = 0;
    u32 keptOldScheme = 0; // blits that drew the old scheme to the end across a switch
    u32 notWhole = 0;
    u32 outsideItsTime = 0;
    u32 drawn[kSchemes] = {};

    tTask* drawer = Spawn(10, "drawer", [&] {
        for (; blits < 3000 && !(keptOldScheme >= 5 && blits >= 40); ++blits) {
            const i32 image = i32(blits % kImages);
            std::memset(canvas->PixelData(), 0, canvas->Bitmap().ByteCount());
            const u32 began = switches.load();
            const bool done = canvas->DrawImage(0, 0, image, false, false);
            const u32 ended = switches.load();
            const tPicture picture = PictureOf(*canvas);
            u32 whose = kSchemes;
            for (u32 s = 0; s < kSchemes; ++s)
                if (picture == expected[s][image]) whose = s;
            if (!done || whose == kSchemes) {
                ++notWhole;
                continue;
            }
            ++drawn[whose];
            bool inItsTime = false;
            for (u32 n = began; n <= ended; ++n) inItsTime |= n % kSchemes == whose;
            if (!inItsTime) ++outsideItsTime;
            if (ended > began && whose == began % kSchemes) ++keptOldScheme;
        }
        drawerDone.store(true);
    });
    tTask* switcher = Spawn(20, "switcher", [&] {
        MakeTaskReady(drawer);
        for (u32 n = 1; !stop.load(); ++n) {
            TaskDelay(100); // woken by the timer tick, which pre-empts the drawer
            ApplyScheme(u16(n % kSchemes));
            switches.store(n);
        }
    });

    StartFirstTask(switcher);
    StartTimerThread();
    for (u32 ms = 0; ms < 600000 && !drawerDone.load(); ms += 100) AdvanceVirtualTimeWhileBusy(100);
    ASSERT_TRUE(drawerDone.load()) << "the drawer did not finish: " << blits << " blits";
    stop.store(true);
    ASSERT_TRUE(AdvanceVirtualTime(200)); // the switcher wakes, sees stop and ends
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(switcher->state, tTaskState::Ended);

    EXPECT_EQ(notWhole, 0u) << "of " << blits << " blits";
    EXPECT_EQ(outsideItsTime, 0u) << "of " << blits << " blits";
    // Pre-empted inside the blit by the switch, the drawer finished with the old bitmap.
    EXPECT_GE(keptOldScheme, 5u) << "of " << blits << " blits, " << switches.load()
                                 << " switches";
    EXPECT_GT(drawn[0] + drawn[1] + drawn[2], 0u);
    EXPECT_EQ(drawn[0] + drawn[1] + drawn[2], blits);
    // More than one scheme's pictures were drawn.
    EXPECT_GE(u32(drawn[0] > 0) + u32(drawn[1] > 0) + u32(drawn[2] > 0), 2u);
}

} // namespace

} // namespace image_scheme_tasks_test
