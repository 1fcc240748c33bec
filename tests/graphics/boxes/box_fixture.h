// Boxes drawn for the box tests: frame slots of distinct greys, a 3 x 2 tile as the
// current image, each box on a cell canvas of its own with a background of grey 1.
#pragma once

#include "graphics/images/image_group.h"
#include "tests/graphics/graphics_fixture.h"
#include "kernel/heap.h"

#include <memory>

// Slot values the box tests draw with (slot: grey).
inline constexpr u8 kBoxSlots[kColorSlotCount] = {15, 0, 0, 0, 0, 6, 13, 11, 4, 2, 0, 8, 0, 9};
inline constexpr u8 kCellBackground = 1;
inline constexpr u32 kTileGroup = 7;
// The tile: value 1 is copied like any other by style 13.
inline constexpr u8 kTile[2][3] = {{15, 1, 8}, {4, 12, 0}};

class BoxTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        auto* tile = new tByteMatrix;
        ASSERT_NE(tile, nullptr);
        tile->SetLayout(3, 2, false);
        tile->data.Assign(static_cast<u8*>(MemAlloc(tile->ByteCount())));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                tile->Put(x, y, kTile[y][x]);
        tImageGroup& group = *ImageGroupAt(kTileGroup);
        ASSERT_TRUE(group.images.Allocate(1));
        group.imageCount = 1;
        group.images.At(0)->rendered.Assign(tile);
    }
    void TearDown() override {
        tImageGroup& group = *ImageGroupAt(kTileGroup);
        group.images.Reset();
        group.imageCount = 0;
        GraphicsTest::TearDown();
    }

    static void PrepareCanvas(tCanvas& canvas) {
        for (u32 s = 0; s < kColorSlotCount; ++s)
            canvas.SetColorSlot(i32(s), kBoxSlots[s]);
        canvas.SelectImageGroup(kTileGroup);
        canvas.SelectImage(0);
    }

    // A cell canvas of w x h, grey 1 everywhere, with the box drawn on it.
    static std::unique_ptr<tCanvas> Cell(i32 w, i32 h, i32 style, i32 x0, i32 y0, i32 x1,
                                         i32 y1) {
        std::unique_ptr<tCanvas> cell(MakeCanvas(w, h));
        for (i32 y = 0; y < h; ++y)
            for (i32 x = 0; x < w; ++x)
                cell->PutPixel(x, y, kCellBackground);
        PrepareCanvas(*cell);
        cell->DrawBox(x0, y0, x1, y1, style);
        return cell;
    }

    static u8 Grey(u32 colorId) { return GraphicsServer().GreyOfColorId(colorId); }
};
