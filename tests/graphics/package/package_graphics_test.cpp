// tPackageGraphics, arrays of streams and the interface's screen operations.
#include "graphics/package/package_graphics.h"
#include "graphics/text/text_extent.h"
#include "kernel/array.h"
#include "lib/text/string.h"
#include "tests/graphics/stream_fixture.h"

namespace {

using PackageGraphics = StreamTest;

// Built without a canvas; attaching takes one use of the handle, and the object's end
// (on the stack or from the heap) gives it back.
TEST_F(PackageGraphics, HoldsOneUseOfItsCanvasHandleWhileItLives) {
    tResourceHandle handle;
    tCanvas* canvas = NewCanvas(handle, 30, 20);
    ASSERT_TRUE(canvas);
    EXPECT_EQ(handle.Uses(), 1);
    {
        tPackageGraphics g;
        EXPECT_EQ(g.Canvas(), nullptr);
        i16 w = 7, h = 7;
        EXPECT_EQ(g.GetCanvasSize(&w, &h), 2u);
        g.AttachCanvas(handle);
        EXPECT_EQ(g.Canvas(), canvas);
        EXPECT_EQ(handle.Uses(), 2);
        // The stream's size and the interface's, by handle.
        EXPECT_EQ(g.GetCanvasSize(&w, &h), 0u);
        EXPECT_EQ(w, 30);
        EXPECT_EQ(h, 20);
        w = h = 0;
        EXPECT_EQ(g.GetCanvasSize(&handle, &w, &h), 0u);
        EXPECT_EQ(w, 30);
        tHandle copy;
        g.GetCanvasHandle(&copy);
        EXPECT_TRUE(copy == handle);
        EXPECT_EQ(handle.Uses(), 3);
    }
    EXPECT_EQ(handle.Uses(), 1);

    tPackageGraphics* onHeap = new tPackageGraphics;
    ASSERT_TRUE(onHeap);
    onHeap->AttachCanvas(handle);
    EXPECT_EQ(handle.Uses(), 2);
    delete onHeap;
    EXPECT_EQ(handle.Uses(), 1);
}

// Attaching another canvas lets go of the first; a handle naming no canvas leaves the
// stream without one.
TEST_F(PackageGraphics, AttachingAgainReplacesTheCanvas) {
    tResourceHandle first, second;
    tCanvas* a = NewCanvas(first, 10, 10);
    tCanvas* b = NewCanvas(second, 12, 10);
    ASSERT_TRUE(a && b);
    tGraphicStream s;
    s.AttachCanvas(first);
    s.AttachCanvas(second);
    EXPECT_EQ(s.Canvas(), b);
    EXPECT_EQ(first.Uses(), 1);
    EXPECT_EQ(second.Uses(), 2);
    const tResourceHandle none;
    s.AttachCanvas(none);
    EXPECT_EQ(s.Canvas(), nullptr);
    EXPECT_EQ(second.Uses(), 1);
}

// Counted arrays of streams: each element built without a canvas, each released with the
// array.
TEST_F(PackageGraphics, ArraysOfStreams) {
    tResourceHandle handle;
    ASSERT_TRUE(NewCanvas(handle, 10, 10));
    {
        tArray<tGraphicStream> streams;
        ASSERT_TRUE(streams.Allocate(3));
        for (u32 i = 0; i < 3; ++i) {
            EXPECT_EQ(streams.At(i)->Canvas(), nullptr);
            streams.At(i)->AttachCanvas(handle);
        }
        EXPECT_EQ(handle.Uses(), 4);
    }
    EXPECT_EQ(handle.Uses(), 1);
}

// The stream's handle operations go to the interface: flushing and attaching the screen
// need a canvas of the screen's size.
TEST_F(PackageGraphics, FlushAndAttachScreenByHandle) {
    tResourceHandle small, screen;
    ASSERT_TRUE(NewCanvas(small, 10, 10));
    ASSERT_TRUE(NewCanvas(screen, 480, 480));
    tGraphicStream s;
    s.AttachCanvas(small);
    EXPECT_EQ(s.Flush(), 1u);
    EXPECT_EQ(s.AttachScreen(), 1u);
    s.AttachCanvas(screen);
    EXPECT_EQ(s.Flush(), 0u);
    EXPECT_EQ(s.AttachScreen(), 0u);
    GraphicsNoOp(1, 2);
}

TEST_F(PackageGraphics, ScreenInfo) {
    tInterfaceGraphics g;
    tScreenInfo info;
    ASSERT_EQ(g.GetScreenInfo(&info), 0u);
    EXPECT_EQ(info.first, 0);
    EXPECT_EQ(info.greyLevels, 16);
    EXPECT_EQ(info.width, 480);
    EXPECT_EQ(info.height, 480);
    EXPECT_EQ(info.fifth, 20);
    EXPECT_EQ(info.sixth, 10);
    EXPECT_EQ(info.scale, 1.0);
    EXPECT_EQ(g.GetScreenInfo(nullptr), 1u);
    // What a failure leaves.
    const tScreenInfo failed;
    EXPECT_EQ(failed.width, 0);
    EXPECT_EQ(failed.fifth, 1);
    EXPECT_EQ(failed.sixth, 1);
    EXPECT_EQ(failed.scale, 1.0);
}

TEST_F(PackageGraphics, SpareFlagFollowsTheInversion) {
    tInterfaceGraphics g;
    for (u8 on : {1, 0, 1}) {
        ASSERT_EQ(g.SetInvert(&on), 0u);
        u8 flag = 9;
        ASSERT_EQ(g.GetSpareFlag(&flag), 0u);
        EXPECT_EQ(flag, on);
    }
    ASSERT_EQ(g.ToggleInvert(), 0u);
    u8 flag = 9;
    ASSERT_EQ(g.GetSpareFlag(&flag), 0u);
    EXPECT_EQ(flag, 0);
}

// GetRichTextSize is FitText; GetTextSize of font 30 fails with a zero size.
TEST_F(PackageGraphics, TextNamesOfLaterCallers) {
    tInterfaceGraphics g;
    const tString text("00.0");
    const i32 font = 21, width = 150, one = 1;
    i32 richFont = 0, fitFont = 0;
    tString richText, fitText;
    tTextSize rich, fit;
    ASSERT_EQ(g.GetRichTextSize(&font, &text, &width, &one, &richFont, &richText, &rich),
              g.FitText(&font, &text, &width, &one, &fitFont, &fitText, &fit));
    EXPECT_EQ(richFont, fitFont);
    EXPECT_EQ(richText, fitText);
    EXPECT_EQ(rich.width, fit.width);
    EXPECT_EQ(rich.height, fit.height);

    const i32 thirty = 30;
    tTextSize size{7, 7};
    EXPECT_EQ(g.GetTextSize(&thirty, &text, &size), 1u);
    EXPECT_EQ(size.width, 0);
    EXPECT_EQ(size.height, 0);
}

} // namespace
