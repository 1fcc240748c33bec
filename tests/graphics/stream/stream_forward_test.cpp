// tGraphicStream: each call forwards to its canvas operation (checked against the same
// operation made directly on a twin canvas), the enabled checks sit exactly on the calls
// that need them, and a stream without a canvas does nothing.
#include "graphics/images/image_groups.h"
#include "lib/text/string.h"
#include "tests/graphics/stream_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Holds what the stream calls need as input (an image in group 1, a raw image, a source canvas,
// point and run tables) and the table of paired calls built by Ops(). Tests run the table against
// canvases that Prime has put into one known state, so any difference afterwards comes from the
// call itself.
class StreamForward : public StreamTest {
protected:
    void SetUp() override {
        StreamTest::SetUp();
        // Prime selects image group 1, so image 0 stored in that group is the one the image cases
        // draw by number. Another group here would leave those cases without their picture.
        ASSERT_EQ(SetImageGroupSize(1, 2, 0), 0u);
        tRawImage image; // palette indices: white, dark grey, black, grey 5, light grey, none
        MakeRaw(image, 3, 2, {15, 8, 0, 21, 7, 255});
        ASSERT_EQ(SetImage(1, 0, image, PackImageSize(1, 1)), 0u);
        // The direct DrawRawImage call in Ops() passes the size 3 x 2 by hand, so a new size here
        // has to be repeated there.
        MakeRaw(raw, 3, 2, {0, 7, 8, 15, 21, 254});
        source = NewCanvas(sourceHandle, 16, 12);
        ASSERT_TRUE(source);
        // The value steps by 1 per column and by 2 per row, so a copy that is one column or one
        // row off brings other values. Pixel (15, 11) gets (15 + 22) % 16 = 5.
        for (i32 y = 0; y < 12; ++y)
            for (i32 x = 0; x < 16; ++x) source->PutPixel(x, y, u8((x + 2 * y) % 16));
        // With this table as all four maps, the mirrored drawing calls look values up without
        // changing them.
        for (i32 i = 0; i < 256; ++i) identity[i] = u8(i);
    }

    // One case: the same operation once through a stream and once on a canvas. The second is the
    // expected result, so it must be written with canvas calls only; going through a stream there
    // would compare the stream with itself.
    struct tOp {
        const char* name;
        // True means that the stream call must leave the pixels alone while the enabled flag is 0.
        // False means only that the result must equal the canvas operation run with its own flag
        // at 0.
        bool needsEnabled;
        std::function<void(tGraphicStream&)> viaStream;
        std::function<void(tCanvas&)> direct;
    };

    // Lambdas that capture this read the fixture's members when they run, so the table must not
    // outlive the fixture; the local box is captured by value. Where the argument lists differ,
    // the direct call spells out what the stream has to supply: FillRect(3, 3, 9, 9) is DrawBox
    // with a last argument of 0, DrawHLineColor turns index 7 into its grey, and ResampleRows(0,
    // 2, 39, 20, 1, 1, 2, 3) is ZoomRows(2, 20, 3, 2), with the last two values swapped.
    std::vector<tOp> Ops() {
        const tRect box{2, 3, 20, 15};
        const tString text("Depth");
        return {
            {"SetPixel", false, [](tGraphicStream& s) { s.SetPixel(5, 6); }, [](tCanvas& c) { c.SetPixel(5, 6); }},
            {"DrawLine", true, [](tGraphicStream& s) { s.DrawLine(1, 2, 30, 20, 0, true); },
             [](tCanvas& c) { c.DrawLine(1, 2, 30, 20, 0, true, 0); }},
            {"DrawVLineRaw", false, [](tGraphicStream& s) { s.DrawVLineRaw(3, 1, 20); },
             [](tCanvas& c) { c.DrawVLineRaw(3, 1, 20); }},
            {"DrawHLineRaw", false, [](tGraphicStream& s) { s.DrawHLineRaw(1, 4, 30); },
             [](tCanvas& c) { c.DrawHLineRaw(1, 4, 30); }},
            {"DrawVLine", false, [](tGraphicStream& s) { s.DrawVLine(6, 25, 2); },
             [](tCanvas& c) { c.DrawVLine(6, 25, 2); }},
            {"DrawHLine", false, [](tGraphicStream& s) { s.DrawHLine(30, 7, 2); },
             [](tCanvas& c) { c.DrawHLine(30, 7, 2); }},
            {"DrawHLineColor", false, [](tGraphicStream& s) { s.DrawHLineColor(2, 9, 20, 7); },
             [](tCanvas& c) { c.DrawHLineColor(2, 9, 20, GraphicsServer().GreyOfIndex(7), 0); }},
            {"DrawSplitBar", false, [](tGraphicStream& s) { s.DrawSplitBar(2, 11, 10, 30); },
             [](tCanvas& c) { c.DrawSplitBar(2, 11, 10, 30); }},
            {"DrawBox", false, [](tGraphicStream& s) { s.DrawBox(2, 3, 20, 15, 22); },
             [](tCanvas& c) { c.DrawBox(2, 3, 20, 15, 22); }},
            {"DrawBoxRect", false, [box](tGraphicStream& s) { s.DrawBoxRect(box, 16); },
             [](tCanvas& c) { c.DrawBox(2, 3, 20, 15, 16); }},
            {"FillRect", false, [](tGraphicStream& s) { s.FillRect(3, 3, 9, 9); },
             [](tCanvas& c) { c.DrawBox(3, 3, 9, 9, 0); }},
            {"FillRect(rect)", false, [box](tGraphicStream& s) { s.FillRect(box); },
             [](tCanvas& c) { c.DrawBox(2, 3, 20, 15, 0); }},
            {"DrawCircle", false, [](tGraphicStream& s) { s.DrawCircle(15, 15, 8, 0); },
             [](tCanvas& c) { c.DrawCircle(15, 15, 8, 0); }},
            {"DrawEllipse", false, [](tGraphicStream& s) { s.DrawEllipse(15, 15, 10, 6, 1); },
             [](tCanvas& c) { c.DrawEllipse(15, 15, 10, 6, 1); }},
            // Equal radii: the circle, with its eight-way symmetry (style 1, where the
            // ellipse of equal radii draws other pixels).
            {"DrawEllipse(circle)", false, [](tGraphicStream& s) { s.DrawEllipse(15, 15, 7, 7, 1); },
             [](tCanvas& c) { c.DrawCircle(15, 15, 7, 1); }},
            {"DrawArc", false, [](tGraphicStream& s) { s.DrawArc(15, 14, 9, 5, 0); },
             [](tCanvas& c) { c.DrawEllipse(15, 14, 9, 5, 0); }},
            {"DrawRotatedShape", false,
             [this](tGraphicStream& s) { s.DrawRotatedShape(triangle, 3, 30, 0, origin); },
             [this](tCanvas& c) { c.DrawRotatedTriangle(triangle, 3, 30, 0, origin); }},
            {"DrawCurve", false, [this](tGraphicStream& s) { s.DrawCurve(curve, 4, 8); },
             [this](tCanvas& c) { c.DrawCurve(curve, 4, 8); }},
            {"DrawMirroredRuns", false, [this](tGraphicStream& s) { s.DrawMirroredRuns(20, 15, runs, 4, 2, maps); },
             [this](tCanvas& c) { c.DrawMirroredRuns(20, 15, runs, 4, 2, maps); }},
            {"DrawMirroredMask", false, [this](tGraphicStream& s) { s.DrawMirroredMask(20, 15, runs, 4, 2, maps); },
             [this](tCanvas& c) { c.DrawMirroredMask(20, 15, runs, 4, 2, maps); }},
            {"DrawString", false, [this](tGraphicStream& s) { s.DrawString(20, 15, runs, 4, 2, maps); },
             [this](tCanvas& c) { c.DrawMirroredMask(20, 15, runs, 4, 2, maps); }},
            {"DrawRawImage", true, [this](tGraphicStream& s) { s.DrawRawImage(4, 5, raw, true); },
             [this](tCanvas& c) { c.DrawRawImage(4, 5, raw.data.Get(), 3, 2, true); }},
            {"DrawBitmap", true, [this](tGraphicStream& s) { s.DrawBitmap(-3, 4, source->Bitmap(), true); },
             [this](tCanvas& c) { c.DrawBitmap(-3, 4, source->Bitmap(), 1, true); }},
            {"DrawImageWrapped", true, [](tGraphicStream& s) { s.DrawImageWrapped(38, 28, 0); },
             [](tCanvas& c) { c.DrawImageWrapped(38, 28, 0); }},
            {"DrawImageHandle", true,
             [this](tGraphicStream& s) { s.DrawImageHandle(30, 20, 3, 2, sourceHandle, 12, 9); },
             [this](tCanvas& c) { c.DrawCanvasRegion(3, 2, 12, 9, 30, 20, *source, 1); }},
            {"DrawImageHandle(zoom)", true,
             [this](tGraphicStream& s) { s.DrawImageHandle(1, 1, 0, 0, sourceHandle, 7, 5, 2); },
             [this](tCanvas& c) { c.DrawCanvasRegion(0, 0, 7, 5, 1, 1, *source, 2); }},
            {"DrawImageHandle(spans)", true,
             [this](tGraphicStream& s) { s.DrawImageHandle(2, 2, 1, 0, sourceHandle, 10, 6, 1, 2, 1); },
             [this](tCanvas& c) { c.StretchRows(2, 2, source->Bitmap(), 1, 0, 10, 6, 2, 1); }},
            {"DrawBitmapHandle", false,
             [this](tGraphicStream& s) { s.DrawBitmapHandle(25, 10, sourceHandle, 10, 8, 12, 9, true); },
             [this](tCanvas& c) { c.DrawBitmapHandle(25, 10, source->Bitmap(), 10, 8, 12, 9, true); }},
            {"ScrollRegion", false, [](tGraphicStream& s) { s.ScrollRegion(2, 2, 20, 20, 3, -2); },
             [](tCanvas& c) { c.ScrollRegion(2, 2, 20, 20, 3, -2); }},
            {"ZoomRows", true, [](tGraphicStream& s) { s.ZoomRows(2, 20, 3, 2); },
             [](tCanvas& c) { c.ZoomRows(2, 20, 3, 2); }},
            {"ResampleRows", true, [](tGraphicStream& s) { s.ResampleRows(0, 2, 39, 20, 1, 1, 2, 3); },
             [](tCanvas& c) { c.ZoomRows(2, 20, 3, 2); }},
            {"DrawBitmapScaled", false,
             [this](tGraphicStream& s) { s.DrawBitmapScaled(0, 0, 8, 6, 5, 5, 20, 12, source->Bitmap()); },
             [this](tCanvas& c) { c.DrawBitmapScaled(0, 0, 8, 6, 5, 5, 20, 12, source->Bitmap()); }},
            {"DrawImage", false, [](tGraphicStream& s) { s.DrawImage(10, 10, 0, true, true); },
             [](tCanvas& c) { c.DrawImage(10, 10, 0, true, true); }},
            {"DrawGroupImage", false, [](tGraphicStream& s) { s.DrawGroupImage({10, 10}, 0); },
             [](tCanvas& c) { c.DrawImage(10, 10, 0, false, false); }},
            // Drawing state.
            {"SetColor", false, [](tGraphicStream& s) { s.SetColor(3, 8); }, [](tCanvas& c) { c.SetColor(3, 8); }},
            {"SetRawColor", false, [](tGraphicStream& s) { s.SetRawColor(17, 2); },
             [](tCanvas& c) { c.SetColorSlot(17, 2); }},
            {"SetSchemeColor", false, [](tGraphicStream& s) { s.SetSchemeColor(1, 7); },
             [](tCanvas& c) { c.SetSchemeColor(1, 7); }},
            {"SetFont", false, [](tGraphicStream& s) { s.SetFont(15); }, [](tCanvas& c) { c.SelectFont(15); }},
            {"SelectImage", false, [](tGraphicStream& s) { s.SelectImage(0); }, [](tCanvas& c) { c.SelectImage(0); }},
            {"SetImageGroup", false, [](tGraphicStream& s) { s.SetImageGroup(2); },
             [](tCanvas& c) { c.SelectImageGroup(2); }},
            {"SetDashPattern", false, [](tGraphicStream& s) { s.SetDashPattern(0x5, 3); },
             [](tCanvas& c) { c.SetDashPattern(0x5, 3); }},
            {"SetColorPair", false, [](tGraphicStream& s) { s.SetColorPair(0x33333333u, 32); },
             [](tCanvas& c) { c.SetDashPattern(0x33333333u, 32); }},
            {"SetClipRect", false, [](tGraphicStream& s) { s.SetClipRect(tRect{30, 20, 4, 2}); },
             [](tCanvas& c) { c.SetClipRect(30, 20, 4, 2); }},
            {"SaveState", false, [](tGraphicStream& s) { s.SaveState(); }, [](tCanvas& c) { c.SaveState(); }},
            {"SaveState, change, RestoreState", false,
             [](tGraphicStream& s) {
                 s.SaveState();
                 s.SetRawColor(0, 3);
                 s.RestoreState();
                 // This write comes after the restore on purpose: slot 2 ends at 3 where Prime
                 // left 12. Without it a correct restore would cancel the whole case, and the
                 // check that each case changes something would fail.
                 s.SetRawColor(2, 3);
             },
             [](tCanvas& c) {
                 c.SaveState();
                 c.SetColorSlot(0, 3);
                 c.RestoreState();
                 c.SetColorSlot(2, 3);
             }},
        };
    }

    // The stream calls take this handle, while the direct calls take the source pointer to the
    // same canvas. The pointer comes from the handle's registry entry and is not deleted here,
    // unlike the twins, which their unique_ptr owns.
    tResourceHandle sourceHandle;
    tCanvas* source = nullptr;
    tRawImage raw;
    u8 identity[256];
    const u8* maps[4] = {identity, identity, identity, identity};
    const u8 runs[8] = {7, 8, 15, 255, 0, 7, 255, 255};
    // Coordinates go in pairs, and the calls pass the number of points: 3 for these 6 values, 4
    // for the 8 values of curve. Changing a table's length means changing that count in both
    // lambdas.
    const i16 triangle[6] = {5, 5, 25, 8, 12, 24};
    const i16 origin[2] = {15, 15};
    const i16 curve[8] = {2, 2, 20, 5, 10, 25, 35, 28};
};

// Every call through an attached stream does what the canvas operation does on a twin
// canvas, pixels and drawing state alike, and does change something.
TEST_F(StreamForward, EachCallMatchesItsCanvasOperationOnATwin) {
    // A single stream serves all cases, so each pass also attaches it over the canvas of the pass
    // before.
    tGraphicStream stream;
    for (const tOp& op : Ops()) {
        SCOPED_TRACE(op.name);
        tResourceHandle handle; // a fresh canvas for each case
        tCanvas* canvas = NewCanvas(handle, 40, 30);
        ASSERT_TRUE(canvas);
        stream.AttachCanvas(handle);
        // Makes sure the call lands on the new canvas; on an old one the comparison below would
        // say nothing about this case.
        ASSERT_EQ(stream.Canvas(), canvas);
        std::unique_ptr<tCanvas> twin(MakeCanvas(40, 30));
        std::unique_ptr<tCanvas> untouched(MakeCanvas(40, 30));
        // All three start alike: canvas takes the stream call, twin the direct one, and untouched
        // stays as the control.
        Prime(*canvas);
        Prime(*twin);
        Prime(*untouched);
        op.viaStream(stream);
        op.direct(*twin);
        EXPECT_TRUE(SamePixels(*canvas, *twin));
        EXPECT_TRUE(SameState(*canvas, *twin));
        // A change in either pixels or state is enough: SetFont(15), for example, shows only in
        // the state, where Prime chose font 7. A case that altered neither would match its twin
        // even if the stream forwarded nothing.
        EXPECT_FALSE(SamePixels(*twin, *untouched) && SameState(*twin, *untouched)) << "the case changes nothing";
    }
}

// With the drawing-enabled flag 0, exactly the calls marked enabled draw nothing; the
// others (DrawHLine among them) still draw.
TEST_F(StreamForward, TheEnabledChecksSitOnTheirCalls) {
    tGraphicStream stream;
    for (const tOp& op : Ops()) {
        SCOPED_TRACE(op.name);
        tResourceHandle handle;
        tCanvas* canvas = NewCanvas(handle, 40, 30);
        ASSERT_TRUE(canvas);
        stream.AttachCanvas(handle);
        std::unique_ptr<tCanvas> twin(MakeCanvas(40, 30));
        std::unique_ptr<tCanvas> untouched(MakeCanvas(40, 30));
        Prime(*canvas);
        Prime(*twin);
        Prime(*untouched);
        // Has to follow Prime, which sets the flag back to 1. Setting it through the stream also
        // checks that SetEnabled reaches the canvas.
        stream.SetEnabled(0);
        ASSERT_EQ(canvas->Enabled(), 0);
        // The twin is disabled too, so whatever the canvas operation itself does with the flag is
        // part of the expected result.
        twin->SetEnabled(0);
        untouched->SetEnabled(0);
        op.viaStream(stream);
        op.direct(*twin);
        // Only pixels are compared. DrawLine must leave the plain background, while DrawHLine must
        // match the line drawn on the disabled twin.
        EXPECT_TRUE(SamePixels(*canvas, op.needsEnabled ? *untouched : *twin));
    }
    // The line of the edge case, pixel by pixel.
    tCanvas* canvas = stream.Canvas();
    // The stream still has the last case's canvas attached. Prime clears away what that case left
    // and enables drawing, hence the new SetEnabled(0) after it.
    Prime(*canvas);
    stream.SetEnabled(0);
    stream.DrawLine(0, 0, 39, 0, 0, true);
    stream.DrawHLine(0, 1, 39);
    // Prime's background lies in 4..9 and its slots in 10..15, so a pixel equals the drawing slot
    // only if it was drawn. Here (5, 0) starts as 4 + 35 % 6 = 9.
    EXPECT_NE(canvas->GetPixel(5, 0), canvas->Slot(kSlotDraw));
    EXPECT_EQ(canvas->GetPixel(5, 1), canvas->Slot(kSlotDraw));
}

// A disabled source canvas is not copied from, and a handle naming no canvas copies
// nothing.
TEST_F(StreamForward, ImageHandleNeedsASourceThatExistsAndDraws) {
    tResourceHandle handle;
    tCanvas* canvas = NewCanvas(handle, 40, 30);
    ASSERT_TRUE(canvas);
    std::unique_ptr<tCanvas> untouched(MakeCanvas(40, 30));
    Prime(*canvas);
    Prime(*untouched);
    tGraphicStream stream;
    stream.AttachCanvas(handle);
    // Only the source is disabled; the destination keeps the 1 from Prime, so an empty result must
    // come from the source's flag.
    source->SetEnabled(0);
    stream.DrawImageHandle(0, 0, 0, 0, sourceHandle, 16, 12);
    EXPECT_TRUE(SamePixels(*canvas, *untouched));
    const tResourceHandle none;
    stream.DrawImageHandle(0, 0, 0, 0, none, 16, 12);
    stream.DrawBitmapHandle(0, 0, none, 0, 0, 16, 12, true);
    EXPECT_TRUE(SamePixels(*canvas, *untouched));
    // The same arguments now copy, which shows that the flag and not the coordinates stopped the
    // first call.
    source->SetEnabled(1);
    stream.DrawImageHandle(0, 0, 0, 0, sourceHandle, 16, 12);
    // The far corner of the 16 x 12 copy: the source holds 5 there and the background 4 + (105 +
    // 33) % 6 = 4, so equality proves the copy reached it.
    EXPECT_EQ(canvas->GetPixel(15, 11), source->GetPixel(15, 11));
}

// A stream without a canvas: every call does nothing, the getters give zeros, and the
// handle operations report that there is no handle.
TEST_F(StreamForward, WithoutACanvasEveryCallDoesNothing) {
    tResourceHandle handle;
    tCanvas* canvas = NewCanvas(handle, 40, 30);
    ASSERT_TRUE(canvas);
    // This canvas is never attached. It is a witness: a stream call that found its way to some
    // existing canvas instead of doing nothing could show up here.
    Prime(*canvas);
    std::unique_ptr<tCanvas> untouched(MakeCanvas(40, 30));
    Prime(*untouched);
    tGraphicStream stream;
    const tString text("Depth");
    for (const tOp& op : Ops()) op.viaStream(stream);
    // From here on come calls that the table lacks, mainly text, including both forms of
    // DrawEditText.
    stream.DrawVLineColor(1, 1, 20, 7);
    stream.DrawText(1, 1, 0, 0, text);
    stream.DrawTextAtPoint({1, 1}, text);
    stream.DrawTextWrapped(1, 1, text);
    stream.DrawEditText(1, 1, 0, 2, text, 0, 1, 1);
    stream.DrawEditText(1, 1, 2, text, 0, 1, 1);
    stream.SetEnabled(0);
    EXPECT_FALSE(stream.DrawImage(1, 1, 0, false, false));
    EXPECT_TRUE(SamePixels(*canvas, *untouched));
    // The state includes the enabled flag, so this also shows that SetEnabled(0) above did not
    // reach the witness, which Prime left at 1.
    EXPECT_TRUE(SameState(*canvas, *untouched));

    // Starting from 7 shows that the getter writes zeros and does not merely leave the rectangle
    // alone. The width and height below are seeded the same way.
    tRect clip{7, 7, 7, 7};
    stream.GetClipRect(&clip);
    EXPECT_EQ(clip, tRect{});
    EXPECT_EQ(stream.GetFont(), 0);
    i16 w = 7, h = 7;
    // The code here is 2, unlike the 1 from Flush and AttachScreen, and the sizes are still
    // cleared although the call fails.
    EXPECT_EQ(stream.GetCanvasSize(&w, &h), 2u);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(stream.Flush(), 1u);
    EXPECT_EQ(stream.AttachScreen(), 1u);
    tHandle copy;
    stream.GetCanvasHandle(&copy);
    EXPECT_EQ(copy.Object(), nullptr);
}

// DrawVLineColor is an empty routine; DrawHLineColor writes the palette index's grey (the
// index itself on an 8-bpp canvas) and ignores indices outside the palette.
TEST_F(StreamForward, ColourLines) {
    tResourceHandle grey, deep;
    tCanvas* g = NewCanvas(grey, 20, 4);
    tCanvas* d = NewCanvas(deep, 20, 4, true);
    ASSERT_TRUE(g && d);
    for (tCanvas* c : {g, d})
        for (i32 y = 0; y < 4; ++y)
            for (i32 x = 0; x < 20; ++x) c->PutPixel(x, y, 2);
    // The background 2 differs from both possible results, grey 11 and index 7, so the same four
    // calls can be judged on either canvas.
    for (tResourceHandle* h : {&grey, &deep}) {
        tGraphicStream s;
        s.AttachCanvas(*h);
        s.DrawVLineColor(3, 0, 3, 7);
        s.DrawHLineColor(2, 1, 9, 7);
        // Cut to a byte, 256 would be index 0 and -1 would be 255. Both hold grey 0 at start, so a
        // wrapped index would turn the 2s of its row into 0 on the grey canvas.
        s.DrawHLineColor(2, 2, 9, 256);
        s.DrawHLineColor(2, 3, 9, -1);
    }
    // Column 3 crosses all four calls: the vertical line would fill it from row 0 to 3, and each
    // horizontal line passes through it on its own row. Only row 1 may change.
    for (i32 y = 0; y < 4; ++y) {
        EXPECT_EQ(g->GetPixel(3, y), y == 1 ? 11 : 2) << y; // palette 7 is grey 11
        EXPECT_EQ(d->GetPixel(3, y), y == 1 ? 7 : 2) << y;
    }
    // The right end is inclusive: a line from 2 to 9 covers x = 9 and leaves x = 10 at the
    // background.
    EXPECT_EQ(g->GetPixel(9, 1), 11);
    EXPECT_EQ(g->GetPixel(10, 1), 2);
}

} // namespace
