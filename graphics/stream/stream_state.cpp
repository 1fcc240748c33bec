// The stream's handle and canvas, and the drawing-state setters it forwards.
#include "graphics/stream/graphic_stream.h"

#include "graphics/canvas/canvas.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/server/graphics_server.h"

// Binds the stream to a canvas and passes drawing state on to it. The stream keeps a handle and
// the canvas pointer found from it; attaching sets both and detaching clears both. The setters
// work through the pointer and do nothing while it is null, whereas size, flush and screen calls
// go through the handle. Colours, font, clip and the enabled switch are kept by the canvas, not by
// the stream.
void tGraphicStream::AttachCanvas(const tHandle& handle) {
    handle_.Assign(handle);
    tServerLockGuard guard(GraphicsServer().Lock());
    canvas_ = CanvasOfHandle(handle_);
}

void tGraphicStream::DetachCanvas() {
    // The pointer goes before the handle, so the stream does not keep a canvas pointer without the
    // handle it came from.
    canvas_ = nullptr;
    handle_.Release();
}

void tGraphicStream::GetCanvasHandle(tHandle* handle) const {
    if (handle) handle->Assign(handle_);
}

u32 tGraphicStream::GetCanvasSize(i16* width, i16* height) const {
    // With no object behind the handle the size is 0 by 0 and the result 2; either output may be
    // null here.
    if (!handle_.Object()) {
        if (width) *width = 0;
        if (height) *height = 0;
        return 2;
    }
    return tInterfaceGraphics().GetCanvasSize(&handle_, width, height);
}

void tGraphicStream::SetEnabled(u8 on) {
    if (canvas_) canvas_->SetEnabled(on);
}

u32 tGraphicStream::Flush() const { return tInterfaceGraphics().FlushCanvas(&handle_); }

u32 tGraphicStream::AttachScreen() const { return tInterfaceGraphics().AttachScreen(&handle_); }

// Null stands for both no canvas and a disabled one, so callers need a single test.
tCanvas* tGraphicStream::EnabledCanvas() const { return canvas_ && canvas_->Enabled() ? canvas_ : nullptr; }

void tGraphicStream::SetColor(i32 slot, i32 paletteIndex) {
    if (canvas_) canvas_->SetColor(slot, paletteIndex);
}

void tGraphicStream::SetRawColor(i32 slot, u8 value) {
    if (canvas_) canvas_->SetColorSlot(slot, value);
}

void tGraphicStream::SetSchemeColor(i32 slot, i32 colorId) {
    if (canvas_) canvas_->SetSchemeColor(slot, colorId);
}

void tGraphicStream::SetFont(i32 fontId) {
    if (canvas_) canvas_->SelectFont(fontId);
}

// The 0 given without a canvas is also in the range of font ids, so it does not prove that a
// canvas is attached.
i32 tGraphicStream::GetFont() const { return canvas_ ? canvas_->FontId() : 0; }

void tGraphicStream::SetImageGroup(i32 group) {
    if (canvas_) canvas_->SelectImageGroup(group);
}

void tGraphicStream::SelectImage(i32 index) {
    if (canvas_) canvas_->SelectImage(index);
}

void tGraphicStream::SetDashPattern(u32 bits, u32 length) {
    if (canvas_) canvas_->SetDashPattern(bits, length);
}

void tGraphicStream::SetClipRect(const tRect& rect) {
    if (canvas_) canvas_->SetClipRect(rect.left, rect.top, rect.right, rect.bottom);
}

void tGraphicStream::GetClipRect(tRect* rect) const {
    if (!rect) return;
    // Without a canvas the caller still gets a defined value, a default tRect.
    if (!canvas_) {
        *rect = tRect{};
        return;
    }
    const tClipRect clip = canvas_->GetClipRect();
    *rect = tRect{clip.left, clip.top, clip.right, clip.bottom};
}

void tGraphicStream::SaveState() {
    if (canvas_) canvas_->SaveState();
}

void tGraphicStream::RestoreState() {
    if (canvas_) canvas_->RestoreState();
}
