/*
 * Creates canvases through the graphics interface and checks what each one costs: bytes charged to
 * the server's running total, heap, a registry entry and the single shared buffer. Create fills a
 * handle and answers 0 for success or 1 for a refusal. The handle keeps the canvas alive, so
 * leaving its scope or calling Release gives the charge back, and the tests measure around that
 * scope. The total is server state and not part of a canvas, so a test that presets it also clears
 * it.
 */
#include "tests/graphics/graphics_fixture.h"
#include "kernel/heap.h"
#include "kernel/resource_registry.h"

#include <memory>

namespace {

class CanvasBudget : public GraphicsTest {
protected:
    // The shared buffer has to exist before a test notes HeapBytesInUse; otherwise the first
    // canvas of that test would leave the heap larger than the noted start.
    void SetUp() override {
        GraphicsTest::SetUp();
        // The first canvas of the process makes the shared buffer, which stays.
        delete MakeCanvas(1, 1);
    }
    // Both sides are narrowed to i16, so 32767 is the largest that can be asked for. The order
    // here is kind, depth, mask, while GetByteSize takes mask, kind, depth.
    u32 Create(i32 width, i32 height, i32 kind, bool bpp8, bool mask, tResourceHandle& handle) {
        const tCanvasSize size{i16(width), i16(height)};
        const u32 maskFlag = mask ? 1 : 0;
        const u8 deep = bpp8 ? 1 : 0;
        return tInterfaceGraphics().CreateCanvas(&size, &maskFlag, &kind, &deep, &handle);
    }
    static u32 Total() { return GraphicsServer().CanvasBytes(); }
};

TEST_F(CanvasBudget, ExactlyTheBudgetIsAllowedAndOneByteMoreRefused) {
    const u32 bytes = u32(tCanvas::GetByteSize(100, 100, false, 0, true));
    ASSERT_EQ(bytes, 10000u);
    // The preset leaves room for 10,000 bytes, just what a 100 x 100 canvas at 8 bpp takes, so the
    // limit is reached without filling memory.
    GraphicsServer().SetCanvasBytes(u32(kCanvasBudgetBytes) - bytes);
    {
        tResourceHandle handle;
        EXPECT_EQ(Create(100, 100, 0, true, false, handle), 0u);
        EXPECT_EQ(Total(), kCanvasBudgetBytes);
    }
    EXPECT_EQ(Total(), kCanvasBudgetBytes - bytes);
    EXPECT_TRUE(TraceLines().empty());

    // One byte more in the total leaves 9,999, and the same request fails without touching the
    // total.
    GraphicsServer().SetCanvasBytes(u32(kCanvasBudgetBytes) - bytes + 1);
    tResourceHandle handle;
    EXPECT_EQ(Create(100, 100, 0, true, false, handle), 1u);
    EXPECT_EQ(handle.Object(), nullptr);
    EXPECT_EQ(Total(), kCanvasBudgetBytes - bytes + 1);
    ASSERT_EQ(TraceLines().size(), 1u);
    EXPECT_EQ(TraceLines()[0], "Heap Size too small: 9496937 // 4748468 ");
    // A refused canvas has no charge to give back, so the preset is cleared by hand.
    GraphicsServer().SetCanvasBytes(0);
}

TEST_F(CanvasBudget, ByteSizesOfTheKinds) {
    // Kind 3 counts the whole shared buffer: the pixels of 480 x 480 at 4 bpp are only 115,200
    // bytes.
    EXPECT_EQ(tCanvas::GetByteSize(480, 480, true, 3, false), 136242u);
    // The division rounds down once for the whole canvas, not per row: 60 bits give 7 bytes,
    // though three rows of stride 3 span 9.
    EXPECT_EQ(tCanvas::GetByteSize(5, 3, false, 0, false), 7u); // (5 x 3 x 4) / 8
    // The mask adds (width + 31) x height / 32, divided last: 108 / 32 = 3, so 18 in all.
    EXPECT_EQ(tCanvas::GetByteSize(5, 3, true, 0, true), 15u + (36u * 3) / 32);
    // Sizes whose products pass 32 bits are still refused by the budget, not wrapped.
    EXPECT_EQ(tCanvas::GetByteSize(32767, 32767, true, 0, true),
              1073676289ull + (32798ull * 32767) / 32);
    tResourceHandle handle;
    EXPECT_EQ(Create(32767, 32767, 0, true, true, handle), 1u);
    EXPECT_EQ(Create(0, 10, 0, false, false, handle), 1u);
    EXPECT_EQ(Create(10, -1, 0, false, false, handle), 1u);
    EXPECT_EQ(Total(), 0u);
}

TEST_F(CanvasBudget, EveryKindComesAndGoesWithBudgetAndHeapBackAtTheStart) {
    // Each pass has to come back to these two values by itself, so a leak is reported under the
    // kind, depth and mask that caused it.
    const u32 heap = HeapBytesInUse();
    const u32 entries = RegisteredResourceCount();
    for (i32 kind = 0; kind <= 5; ++kind) {
        for (int depth = 0; depth < 2; ++depth) {
            for (int mask = 0; mask < 2; ++mask) {
                const bool bpp8 = depth == 1;
                if (kind == 4 && bpp8) continue; // refused: see the test below
                SCOPED_TRACE(testing::Message()
                             << "kind " << kind << " bpp8 " << bpp8 << " mask " << mask);
                // 37 is odd and above 32, so a 4-bpp row ends in a spare nibble and a mask row
                // needs a second word.
                const i32 width = kind == 4 ? 480 : 37;
                const i32 height = kind == 4 ? 480 : 21;
                {
                    tResourceHandle handle;
                    ASSERT_EQ(Create(width, height, kind, bpp8, mask != 0, handle), 0u);
                    tCanvas* canvas = CanvasOfHandle(handle);
                    ASSERT_NE(canvas, nullptr);
                    // Kind 4 draws into the screen's pixels and is charged nothing, even with a
                    // mask.
                    const u32 charged =
                        kind == 4 ? 0u : u32(tCanvas::GetByteSize(width, height, mask, kind, bpp8));
                    EXPECT_EQ(canvas->ChargedBytes(), charged);
                    EXPECT_EQ(Total(), charged);
                    EXPECT_EQ(canvas->HoldsSharedBuffer(), kind == 3);
                    EXPECT_EQ(tCanvas::SharedBufferInUse(), kind == 3);
                    if (kind == 4) {
                        EXPECT_EQ(canvas->PixelData(), GetLcdPixels());
                    }
                    // Kind 3 has a mask even when none was asked for.
                    EXPECT_EQ(canvas->HasMask(), mask != 0 || kind == 3);
                    EXPECT_EQ(RegisteredResourceCount(), entries + 1);
                    canvas->SetColorSlot(0, 15);
                    // The last pixel lies furthest into the buffer, so one that is too short would
                    // be overrun here, ahead of the HeapCheck after the loops.
                    canvas->SetPixel(width - 1, height - 1);
                }
                EXPECT_EQ(Total(), 0u);
                EXPECT_EQ(HeapBytesInUse(), heap);
                EXPECT_EQ(RegisteredResourceCount(), entries);
                EXPECT_FALSE(tCanvas::SharedBufferInUse());
            }
        }
    }
    EXPECT_EQ(HeapCheck(), nullptr);
}

TEST_F(CanvasBudget, TheSharedScreenCanvasHasOneHolderAtATime) {
    tResourceHandle first;
    ASSERT_EQ(Create(480, 480, 3, false, false, first), 0u);
    tResourceHandle second;
    EXPECT_EQ(Create(480, 480, 3, false, false, second), 1u);
    EXPECT_EQ(second.Object(), nullptr);
    EXPECT_EQ(Total(), kSharedCanvasBytes); // the refused one charges nothing
    // Release frees the shared buffer while the handle object lives on; the second handle, left
    // empty by the refusal, can then be filled.
    first.Release();
    EXPECT_EQ(Create(480, 480, 3, false, false, second), 0u);
}

// The shared buffer holds 136,242 bytes and 9,063 mask words; a canvas needing more of
// either would write past it.
TEST_F(CanvasBudget, ASharedScreenCanvasLargerThanTheBufferIsUnusable) {
    const struct {
        i32 width, height;
        bool bpp8;
        bool fits;
    } cases[] = {
        {480, 480, false, true},  {480, 480, true, false}, // 230,400 bytes
        {544, 500, false, true},                           // 136,000 bytes, 17 x 500 mask words
        {546, 500, false, false},                          // 136,500 bytes
        {1, 9063, true, true},    {1, 9064, true, false},  // one mask word a row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << " x " << c.height << (c.bpp8 ? " at 8 bpp" : ""));
        tResourceHandle handle;
        // No mask is requested, yet mask words still count: 1 x 9064 needs only 9,064 bytes of
        // pixels but one word more than there is.
        EXPECT_EQ(Create(c.width, c.height, 3, c.bpp8, false, handle), c.fits ? 0u : 1u);
        EXPECT_EQ(tCanvas::SharedBufferInUse(), c.fits);
        EXPECT_EQ(Total(), c.fits ? kSharedCanvasBytes : 0u);
    }
}

// A canvas drawing straight into the screen's pixels must fit the screen buffer's 4-bit
// rows; any other would be drawn past the buffer's end.
TEST_F(CanvasBudget, AScreenPixelCanvasThatDoesNotFitTheScreenIsUnusable) {
    // 8 x 8 at 8 bpp is small enough and is refused for its depth alone.
    const struct {
        i32 width, height;
        bool bpp8;
        bool fits;
    } cases[] = {
        {480, 480, false, true}, {9, 5, false, true},    {481, 480, false, false},
        {480, 481, false, false}, {480, 480, true, false}, {8, 8, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << " x " << c.height << (c.bpp8 ? " at 8 bpp" : ""));
        tResourceHandle handle;
        EXPECT_EQ(Create(c.width, c.height, kCanvasScreenPixels, c.bpp8, false, handle),
                  c.fits ? 0u : 1u);
        EXPECT_EQ(TraceLines().empty(), c.fits);
        EXPECT_EQ(Total(), 0u);
        // A constructor has no return code to refuse with, so the canvas exists and reports itself
        // unusable; drawing on it must still stay in bounds.
        std::unique_ptr<tCanvas> direct(
            MakeCanvas(c.width, c.height, c.bpp8, kCanvasScreenPixels));
        EXPECT_EQ(direct->IsUnusable(), !c.fits);
        direct->FillRectBounds(-10, -10, 10000, 10000, 7, 0); // ASan sees any overrun
        // The check after Create expects an empty trace for a canvas that fits, so no case may
        // leave lines for the next.
        ClearTraceLines();
    }
}

TEST_F(CanvasBudget, HandlesThatNameNoCanvasAreRefused) {
    tInterfaceGraphics graphics;
    tResourceHandle none;
    // The 7s must be overwritten: a refused GetCanvasSize still sets both sizes to 0.
    i16 w = 7, h = 7;
    EXPECT_EQ(graphics.GetCanvasSize(&none, &w, &h), 1u);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(graphics.FlushCanvas(&none), 1u);
    EXPECT_EQ(graphics.AttachScreen(&none), 1u);
    EXPECT_EQ(graphics.RefreshLcd(), 0u);

    tResourceHandle handle;
    ASSERT_EQ(Create(37, 21, 0, false, false, handle), 0u);
    EXPECT_EQ(graphics.GetCanvasSize(&handle, &w, &h), 0u);
    EXPECT_EQ(w, 37);
    EXPECT_EQ(h, 21);
    tResourceHandle copy(handle);
    handle.Release(); // the copy keeps it
    EXPECT_EQ(graphics.GetCanvasSize(&copy, &w, &h), 0u);
}

} // namespace
