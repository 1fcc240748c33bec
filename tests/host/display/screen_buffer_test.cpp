/*
 * Tests the path of a picture from the drawing area to its readers. A flush copies a frame into
 * the shown picture, raises the change count and calls the changed hook; readers then take pixels
 * and palette together as one copy. Changes to the settings go the same way without touching the
 * pixels. The screen buffer is state shared by the whole process, so the fixture creates it afresh
 * and installs its own hooks before each test.
 */
#include "host/display/screen_buffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Atomic because the hook runs on the flushing thread, which in ReadersSeeWholeFrames is not the
// test's own.
std::atomic<int> gChanged{0};
void CountChange() { gChanged.fetch_add(1); }

std::unique_ptr<tLcdPicture> gCopied;
int gCopies = 0;
void KeepCopy(const tLcdPicture& p) {
    // The picture arrives by reference, so a copy is kept for the checks made after the flush has
    // returned.
    gCopied.reset(new tLcdPicture(p));
    ++gCopies;
}

class ScreenBuffer : public ::testing::Test {
protected:
    void SetUp() override {
        CreateScreenBuffer();
        SetLcdChangedHook(&CountChange);
        SetLcdClipboardHandler(&KeepCopy);
        // The counters are cleared last, so that signals raised during the set-up itself are not
        // counted.
        gChanged = 0;
        gCopies = 0;
        gCopied.reset();
    }
    void TearDown() override {
        // The hooks are process-wide: left in place, they would still be called by later tests
        // that use the screen.
        SetLcdChangedHook(nullptr);
        SetLcdClipboardHandler(nullptr);
    }
    static std::vector<u8> Frame(u8 fill) { return std::vector<u8>(kLcdFrameBytes, fill); }
};

TEST_F(ScreenBuffer, StartsBlackWithTheBacklightOff) {
    tLcdPicture p;
    ReadLcdFrame(p);
    for (u8 b : p.pixels) ASSERT_EQ(b, 0);
    EXPECT_EQ(p.palette[0], 0x000000u);
    EXPECT_EQ(p.palette[15], 0x9F9F9Fu);
    EXPECT_EQ(GetLcdSettings().contrast, 10);
    EXPECT_EQ(GetLcdSettings().brightness, 10);
    EXPECT_EQ(GetLcdSettings().backlight, 0);
}

TEST_F(ScreenBuffer, FlushCopiesTheFrameAndSignalsTheWindow) {
    // Each byte holds two pixels, here grey 1 and grey 15.
    std::vector<u8> f = Frame(0x1F);
    u64 before = LcdChangeCount();
    UpdateLcdFrame(f.data());
    tLcdPicture p;
    u64 count = ReadLcdFrame(p);
    EXPECT_GT(count, before);
    EXPECT_EQ(0, std::memcmp(p.pixels, f.data(), kLcdFrameBytes));
    EXPECT_EQ(gChanged.load(), 1);

    // The canvas drawing into the pixel area shows nothing until its flush.
    std::memset(GetLcdPixels(), 0x22, kLcdFrameBytes);
    ReadLcdFrame(p);
    EXPECT_EQ(p.pixels[0], 0x1F);
    // The drawing area itself is a valid source for a flush.
    UpdateLcdFrame(GetLcdPixels());
    ReadLcdFrame(p);
    EXPECT_EQ(p.pixels[kLcdFrameBytes - 1], 0x22);

    UpdateLcdFrame(nullptr); // ignored
    // Two real flushes, two signals: the null one raised none.
    EXPECT_EQ(gChanged.load(), 2);
}

TEST_F(ScreenBuffer, PaletteChangesRepaint) {
    SetLcdBacklight(1);
    EXPECT_EQ(gChanged.load(), 1);
    tLcdPicture p;
    ReadLcdFrame(p);
    EXPECT_EQ(p.palette[1], 0x303030u);
    SetLcdContrast(30);
    SetLcdBrightness(10);
    // Three calls, three signals: setting the brightness to 10, the value it already had, still
    // counts as a change.
    EXPECT_EQ(gChanged.load(), 3);
    ReadLcdFrame(p);
    EXPECT_EQ(p.palette[4], 0xA0A0A0u);
}

TEST_F(ScreenBuffer, ScreenCopyTakesThePictureShownBeforeTheNextFlush) {
    std::vector<u8> first = Frame(0x35), second = Frame(0x77);
    UpdateLcdFrame(first.data());
    // The request only sets a mark. The copy is made inside the next flush, before the new frame
    // replaces the old one, so it holds 0x35 and not 0x77.
    RequestLcdClipboardCopy();
    EXPECT_TRUE(LcdClipboardCopyPending());
    UpdateLcdFrame(second.data());
    ASSERT_EQ(gCopies, 1);
    EXPECT_EQ(gCopied->pixels[100], 0x35);
    EXPECT_EQ(gCopied->palette[15], 0x9F9F9Fu);
    EXPECT_FALSE(LcdClipboardCopyPending());
    UpdateLcdFrame(first.data());
    EXPECT_EQ(gCopies, 1); // one copy per request
}

TEST_F(ScreenBuffer, TestValueIsKept) {
    SetLcdTestValue(0xBEEF);
    EXPECT_EQ(GetLcdTestValue(), 0xBEEF);
}

TEST_F(ScreenBuffer, ComposeMatchesThePalettePerPixel) {
    std::vector<u8> f(kLcdFrameBytes);
    // 7 is odd, so i * 7 runs through all 256 byte values and with them all pairs of neighbouring
    // greys.
    for (int i = 0; i < kLcdFrameBytes; ++i) f[size_t(i)] = u8(i * 7);
    u32 palette[kLcdLevels];
    // The three channels rise by 1, 2 and 3 per level, so swapped channels would be noticed.
    for (int i = 0; i < kLcdLevels; ++i) palette[i] = u32(i * 0x010203 + 0x100000);
    // These rows are 8 pixels longer than the picture, to show that the stride is respected. It is
    // given in pixels for ARGB but in bytes for RGB.
    std::vector<u32> argb(size_t(kLcdWidth + 8) * kLcdHeight);
    std::vector<u8> rgb(size_t(kLcdWidth) * 3 * kLcdHeight);
    ComposeLcdArgb(f.data(), palette, argb.data(), kLcdWidth + 8);
    ComposeLcdRgb(f.data(), palette, rgb.data(), kLcdWidth * 3);
    for (int y = 0; y < kLcdHeight; y += 37) {
        for (int x = 0; x < kLcdWidth; ++x) {
            u8 byte = f[size_t(y * kLcdBytesPerRow + x / 2)];
            // The left pixel of a pair is in the high four bits: x = 4 and x = 5 both read byte 2
            // of the row, high half first.
            int index = x % 2 ? byte & 15 : byte >> 4;
            ASSERT_EQ(argb[size_t(y * (kLcdWidth + 8) + x)], 0xFF000000u | palette[index]) << x << "," << y;
            const u8* px = &rgb[size_t((y * kLcdWidth + x) * 3)];
            ASSERT_EQ(u32(px[0] << 16 | px[1] << 8 | px[2]), palette[index]);
        }
    }
}

// A flush on one thread and a reader on another never see half a frame.
TEST_F(ScreenBuffer, ReadersSeeWholeFrames) {
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        // Each frame is one value throughout, so a mixture of two shows up as unequal bytes. The
        // black picture from the set-up is uniform too, so reading before the first flush also
        // passes.
        std::vector<u8> a = Frame(0x11), b = Frame(0xEE);
        for (int i = 0; i < 400 && !stop; ++i) UpdateLcdFrame(i % 2 ? a.data() : b.data());
    });
    tLcdPicture p;
    for (int i = 0; i < 200; ++i) {
        ReadLcdFrame(p);
        u8 first = p.pixels[0];
        for (u8 v : p.pixels) ASSERT_EQ(v, first);
    }
    stop = true;
    writer.join();
}

TEST_F(ScreenBuffer, InversionMirrorsTheColourTableAndKeepsThePixels) {
    std::vector<u8> f(kLcdFrameBytes);
    for (int i = 0; i < kLcdFrameBytes; ++i) f[i] = u8(i * 37);
    UpdateLcdFrame(f.data());
    SetLcdBacklight(1);
    SetLcdContrast(14); // a non-default table, so that the mirror is not the grey ramp
    tLcdPicture normal;
    const u64 before = ReadLcdFrame(normal);
    const int changesBefore = gChanged.load();

    SetLcdInverted(1);
    auto inverted = std::make_unique<tLcdPicture>();
    const u64 after = ReadLcdFrame(*inverted);
    EXPECT_GT(after, before);
    EXPECT_EQ(gChanged.load(), changesBefore + 1);
    EXPECT_EQ(0, std::memcmp(inverted->pixels, f.data(), kLcdFrameBytes));
    // Inversion swaps the table end for end, entry 0 with 15 and entry 1 with 14, while the pixel
    // bytes stay as flushed.
    for (int g = 0; g < kLcdLevels; ++g) EXPECT_EQ(inverted->palette[g], normal.palette[15 - g]) << "grey " << g;
    EXPECT_EQ(GetLcdSettings().inverted, 1);

    // The other settings still change the inverted table.
    SetLcdBacklight(0);
    ReadLcdFrame(*inverted);
    EXPECT_EQ(inverted->palette[15], 0x000000u);
    EXPECT_EQ(inverted->palette[0], 0x9F9F9Fu) << "white with the backlight off";
    SetLcdBacklight(1);

    SetLcdInverted(0);
    tLcdPicture back;
    // Going back is a change of its own: the count rises further instead of returning to its old
    // value.
    EXPECT_GT(ReadLcdFrame(back), after);
    EXPECT_EQ(0, std::memcmp(back.palette, normal.palette, sizeof normal.palette));

    SetLcdInverted(1);
    // Creating the buffer again also resets the settings, which is what the fixture relies on
    // between tests.
    CreateScreenBuffer();
    EXPECT_EQ(GetLcdSettings().inverted, 0);
}

} // namespace
