// Shared set-up of the control tests: a fresh graphics server with the built-in images
// loaded (group 0 holds the controls' pictures) and re-rendered on scheme changes, the
// layout values as at start, and a graphic stream in the heap arena (controls hold
// counted references to it) attached to a 4-bpp canvas made through the interface.
//
// Golden pictures show a control on a canvas of its size grown by 4 pixels each side,
// filled first in colour id 6 (the window face): GoldenCanvas makes that canvas and
// gives the control's top-left corner.
#pragma once

#include "controls/base/control.h"
#include "controls/base/layout_values.h"
#include "graphics/canvas/canvas.h"
#include "graphics/colors/color_ids.h"
#include "graphics/images/image_groups.h"
#include "graphics/images/image_loader.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/server/graphics_server.h"
#include "host/display/screen_buffer.h"
#include "kernel/heap.h"
#include "tests/support/golden.h"

#include <gtest/gtest.h>

class ControlTest : public ::testing::Test {
protected:
    static constexpr u16 kDayScheme = 0;
    static constexpr u16 kNightScheme = 2;
    // The margin around a control on its golden canvas.
    static constexpr i16 kGoldenMargin = 4;

    void SetUp() override {
        GraphicsServer().Reset();
        CreateScreenBuffer();
        ResetControlLayoutValues();
        ClearAllImageGroups();
        ASSERT_EQ(LoadBuiltInImages(), 0u);
        InstallImageRendering();
        stream.Assign(new tGraphicStream);
        ASSERT_TRUE(stream);
    }

    void TearDown() override {
        stream.Reset();
        canvasHandle.Release();
        canvas = nullptr;
        GraphicsServer().SetSchemeChangedHook(nullptr);
        ClearAllImageGroups();
        ResetControlLayoutValues();
    }

    // The drawing state a window sets up before its list-like controls draw: lines in the
    // text colour, 3-D frames, a light selection band with dark text (slots 13 and 12) and,
    // in edit mode, a dark band with light text (slots 11 and 10).
    void ListWindowSlots() {
        stream->SetSchemeColor(0, kColorText);
        stream->SetSchemeColor(6, kColorBarShadow);
        stream->SetSchemeColor(7, kColorText);
        stream->SetSchemeColor(8, kColorBarLight);
        stream->SetSchemeColor(9, kColorWindowBack);
        stream->SetSchemeColor(10, kColorHighlightText);
        stream->SetSchemeColor(11, kColorText);
        stream->SetSchemeColor(12, kColorText);
        stream->SetSchemeColor(13, kColorListSlot3);
    }

    // A w x h 4-bpp canvas, all grey 0, attached to the stream (the one before goes).
    tCanvas* MakeCanvas(i32 w, i32 h) {
        canvas = nullptr;
        stream->AttachCanvas(tHandle{});
        canvasHandle.Release();
        const tCanvasSize size{i16(w), i16(h)};
        const u32 mask = 0;
        const i32 kind = 0;
        const u8 bpp8 = 0;
        if (tInterfaceGraphics().CreateCanvas(&size, &mask, &kind, &bpp8, &canvasHandle) != 0) return nullptr;
        canvas = CanvasOfHandle(canvasHandle);
        if (!canvas) return nullptr;
        canvas->SetEnabled(1);
        stream->AttachCanvas(canvasHandle);
        return canvas;
    }

    // The canvas of a control of the given size: 4 pixels larger each side, filled in
    // colour id 6, colour slot 5 holding that colour afterwards. The control's top-left.
    tPoint16 GoldenCanvas(u16 controlWidth, u16 controlHeight) {
        MakeCanvas(controlWidth + 2 * kGoldenMargin, controlHeight + 2 * kGoldenMargin);
        if (canvas) {
            stream->SetSchemeColor(5, kColorWindowBack);
            stream->FillRect(0, 0, canvas->Width() - 1, canvas->Height() - 1);
            PrimeWindowSlots();
        }
        return {kGoldenMargin, kGoldenMargin};
    }

    // The text colours a window leaves in the canvas before its controls draw (the
    // controls choose only some of theirs): slot 1 the text (colour id 7); engraved
    // captions slot 3 Shade over slot 4 Paper; highlighted captions slots 10 and 12
    // HighlightText, 14 and 15 Shade; the radio button's focus boxes slot 11 Ink and
    // slot 13 Shade.
    void PrimeWindowSlots() {
        stream->SetSchemeColor(1, kColorText);
        stream->SetSchemeColor(3, kColorShade);
        stream->SetSchemeColor(4, kColorPaper);
        stream->SetSchemeColor(10, kColorHighlightText);
        stream->SetSchemeColor(12, kColorHighlightText);
        stream->SetSchemeColor(14, kColorShade);
        stream->SetSchemeColor(15, kColorShade);
        stream->SetSchemeColor(11, kColorInk);
        stream->SetSchemeColor(13, kColorShade);
    }

    // Scheme 0 is the day look, 2 the night look; images are rendered again.
    static void UseScheme(u16 scheme) {
        tDisplayOptions d = DefaultDisplayOptions();
        d.words[tDisplayOptions::kScheme] = scheme;
        GraphicsServer().ApplyDisplayOptions(d);
    }

    // The grey a colour id shows in the active scheme.
    static u8 Grey(u32 colorId) { return GraphicsServer().GreyOfColorId(colorId); }

    u8 Pixel(i32 x, i32 y) const { return canvas ? canvas->GetPixel(x, y) : u8(0); }

    // Pixels of the rectangle (inclusive) that differ from `grey`.
    i32 CountOtherThan(i32 x0, i32 y0, i32 x1, i32 y1, u8 grey) const {
        i32 n = 0;
        for (i32 y = y0; y <= y1; ++y)
            for (i32 x = x0; x <= x1; ++x) n += Pixel(x, y) != grey;
        return n;
    }

    // True when nothing outside the control's rectangle differs from the window face
    // (colour id 6), which the golden canvas is filled with.
    bool NothingOutside(const tControl& c) const {
        const u8 face = Grey(kColorWindowBack);
        const i32 w = canvas->Width() - 1, h = canvas->Height() - 1;
        return CountOtherThan(0, 0, w, c.top - 1, face) == 0 && CountOtherThan(0, c.bottom + 1, w, h, face) == 0 &&
               CountOtherThan(0, 0, c.left - 1, h, face) == 0 && CountOtherThan(c.right + 1, 0, w, h, face) == 0;
    }

    // True when every pixel equals the one of `other` (same size).
    bool SamePixels(const tCanvas& other) const {
        if (!canvas || canvas->Width() != other.Width() || canvas->Height() != other.Height()) return false;
        for (i32 y = 0; y < canvas->Height(); ++y)
            for (i32 x = 0; x < canvas->Width(); ++x)
                if (canvas->GetPixel(x, y) != other.GetPixel(x, y)) return false;
        return true;
    }

    tGraphicStreamRef stream;
    tResourceHandle canvasHandle;
    tCanvas* canvas = nullptr;
};
