// Byte access to a chart view's 8-bpp canvas as a ring of columns and rows: a primary
// view's canvas holds raw samples, a derived view's holds palette indexes.
//
// Hold the graphics server's lock (GraphicsLock) while a tViewPixels is in use.
#pragma once

#include "kernel/server_mutex.h"
#include "kernel/types.h"

class tCanvas;
class tHandle;

class tViewPixels {
public:
    tViewPixels() = default;
    explicit tViewPixels(tCanvas* canvas);
    // The canvas of the handle (none when it names no 8-bpp canvas).
    static tViewPixels Of(const tHandle& canvas);

    bool Valid() const { return data_ != nullptr; }
    i32 Width() const { return width_; }
    i32 Height() const { return height_; }
    i32 Stride() const { return i32(stride_); }

    // Any column and row: both wrap around the canvas.
    i32 WrapColumn(i32 x) const { return Wrap(x, width_); }
    i32 WrapRow(i32 y) const { return Wrap(y, height_); }
    u8* At(i32 x, i32 y) const { return data_ + stride_ * u32(WrapRow(y)) + u32(WrapColumn(x)); }
    // A column run of `rows` rows from row y down, wrapping at the canvas height.
    void FillColumn(i32 x, i32 y, i32 rows, u8 value) const;
    void Fill(u8 value) const;

private:
    static i32 Wrap(i32 v, i32 size) {
        if (size <= 0) return 0;
        v %= size;
        return v < 0 ? v + size : v;
    }

    u8* data_ = nullptr;
    u32 stride_ = 0;
    i32 width_ = 0;
    i32 height_ = 0;
};

// The graphics server's lock: canvases change and go only under it.
tServerMutex& GraphicsLock();
