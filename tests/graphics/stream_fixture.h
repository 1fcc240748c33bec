// Graphic-stream tests: canvases made through the interface (with handles), primed with a
// background pattern and a known drawing state, so that a call through a stream can be
// compared with the same call made directly on a twin canvas.
#pragma once

#include "graphics/stream/graphic_stream.h"
#include "image_fixture.h"

#include <memory>

class StreamTest : public ImageGroupsTest {
protected:
    // A canvas entered in the registry; its handle in `handle`.
    static tCanvas* NewCanvas(tResourceHandle& handle, i32 w, i32 h, bool bpp8 = false) {
        const tCanvasSize size{i16(w), i16(h)};
        const u32 mask = 0;
        const i32 kind = 0;
        const u8 deep = bpp8 ? 1 : 0;
        if (tInterfaceGraphics().CreateCanvas(&size, &mask, &kind, &deep, &handle) != 0) return nullptr;
        return CanvasOfHandle(handle);
    }

    // Background values 4..9 (none of them a slot's value), slot k = 10 + k % 6, font 7,
    // image group 1, a dash pattern and the whole bitmap as the clip.
    // The state stack is emptied first.
    static void Prime(tCanvas& c) {
        while (c.StateDepth() > 0) c.RestoreState();
        for (i32 y = 0; y < c.Height(); ++y)
            for (i32 x = 0; x < c.Width(); ++x) c.PutPixel(x, y, u8(4 + (x * 7 + y * 3) % 6));
        for (i32 k = 0; k < i32(kColorSlotCount); ++k) c.SetColorSlot(k, u8(10 + k % 6));
        c.SelectFont(7);
        c.SelectImageGroup(1);
        c.SetDashPattern(0xF0F0F0F0u, 32);
        c.SetClipRect(0, 0, c.Width() - 1, c.Height() - 1);
        c.SetEnabled(1);
    }

    static bool SamePixels(const tCanvas& a, const tCanvas& b) {
        if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
        for (i32 y = 0; y < a.Height(); ++y)
            for (i32 x = 0; x < a.Width(); ++x)
                if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
        return true;
    }

    static bool SameState(const tCanvas& a, const tCanvas& b) {
        for (u32 k = 0; k < kColorSlotCount; ++k)
            if (a.Slot(k) != b.Slot(k)) return false;
        const tClipRect ca = a.GetClipRect(), cb = b.GetClipRect();
        const tDashPattern& da = a.DashPattern();
        const tDashPattern& db = b.DashPattern();
        return a.FontId() == b.FontId() && a.CurrentFont() == b.CurrentFont() && ca.left == cb.left &&
               ca.top == cb.top && ca.right == cb.right && ca.bottom == cb.bottom && da.bits == db.bits &&
               da.length == db.length && da.rotationMask == db.rotationMask && da.onRun == db.onRun &&
               a.CurrentImage() == b.CurrentImage() && a.CurrentImageGroup() == b.CurrentImageGroup() &&
               a.StateDepth() == b.StateDepth() && a.Enabled() == b.Enabled();
    }
};
