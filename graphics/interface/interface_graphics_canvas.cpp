// The canvas operations of tInterfaceGraphics: creation under the canvas budget, and
// the operations that find a canvas by its resource handle.
#include "graphics/interface/interface_failure.h"
#include "graphics/interface/interface_graphics.h"

#include "graphics/canvas/canvas.h"
#include "graphics/server/graphics_server.h"
#include "host/display/screen_buffer.h"
#include "kernel/resource_registry.h"
#include "kernel/trace.h"

#include <algorithm>

namespace {

// Half the budget, as the trace line names it.
inline constexpr i32 kBudgetHalf = 4748468;

// The board's display-refresh hook: the host's display needs no refresh.
void BoardRefreshDisplay() {}

i32 ForTrace(u64 v) {
    return i32(std::min<u64>(v, 0x7FFFFFFF));
}

} // namespace

tCanvas* CanvasOfHandle(const tHandle& handle) {
    return static_cast<tCanvas*>(LookupResource(handle, tResourceKind::Canvas));
}

// The check and the charge happen in one step under the server lock, so two creators
// cannot both pass the check on the same remaining budget.
u32 tInterfaceGraphics::CreateCanvas(const tCanvasSize* size, const u32* maskWanted,
                                     const i32* kind, const u8* bpp8, tResourceHandle* handle) {
    if (!graphics_interface::Given(size, maskWanted, kind, bpp8, handle)) return 1;
    const i32 width = size->width;
    const i32 height = size->height;
    if (width < 1 || height < 1) return 1;
    const bool mask = *maskWanted != 0;
    const bool deep = *bpp8 != 0;

    tGraphicsServer& server = GraphicsServer();
    tCanvas* canvas = nullptr;
    {
        tServerLockGuard guard(server.Lock());
        const u64 total =
            tCanvas::GetByteSize(width, height, mask, *kind, deep) + server.CanvasBytes();
        if (total > kCanvasBudgetBytes) {
            DbgPrintf("Heap Size too small: %i // %i ", ForTrace(total), kBudgetHalf);
            return 1;
        }
        canvas = new tCanvas(width, height, mask, *kind, deep);
    }
    if (!canvas) return 1;
    if (canvas->IsUnusable() || !RegisterResource(canvas, tResourceKind::Canvas) ||
        tResourceHandle::Attach(canvas, *handle) != 0) {
        delete canvas; // gives its charge back and leaves the registry
        return 1;
    }
    return 0;
}

u32 tInterfaceGraphics::GetCanvasSize(const tHandle* handle, i16* width, i16* height) {
    if (!graphics_interface::Given(handle, width, height))
        return graphics_interface::Failed(width, height);
    tServerLockGuard guard(GraphicsServer().Lock());
    const tCanvas* canvas = CanvasOfHandle(*handle);
    *width = canvas ? i16(canvas->Width()) : 0;
    *height = canvas ? i16(canvas->Height()) : 0;
    return canvas ? 0 : 1;
}

u32 tInterfaceGraphics::FlushCanvas(const tHandle* handle) {
    if (!handle) return 1;
    tServerLockGuard guard(GraphicsServer().Lock());
    tCanvas* canvas = CanvasOfHandle(*handle);
    return canvas && canvas->Flush() ? 0 : 1;
}

u32 tInterfaceGraphics::AttachScreen(const tHandle* handle) {
    if (!handle) return 1;
    tServerLockGuard guard(GraphicsServer().Lock());
    tCanvas* canvas = CanvasOfHandle(*handle);
    return canvas && canvas->AttachScreenPixels() ? 0 : 1;
}

u32 tInterfaceGraphics::RefreshLcd() {
    tServerLockGuard guard(GraphicsServer().Lock());
    BoardRefreshDisplay();
    return 0;
}

u32 tInterfaceGraphics::GetScreenInfo(tScreenInfo* info) {
    if (!info) return graphics_interface::Failed(info);
    *info = tScreenInfo{0, 16, u16(kLcdWidth), u16(kLcdHeight), 20, 10, 1.0};
    return 0;
}
