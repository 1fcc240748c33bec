// Canvas construction and destruction: the kinds, the shared screen-canvas buffer and
// what a canvas charges against the canvas budget.
#include "graphics/canvas/canvas.h"

#include "graphics/server/graphics_server.h"
#include "host/display/screen_buffer.h"
#include "kernel/heap.h"
#include "kernel/resource_registry.h"
#include "kernel/trace.h"

#include <cstring>

namespace {

// The process-wide screen-canvas buffer, made at the first construction and never
// freed (it keeps one reference of its own). Guarded by the graphics server lock.
struct tSharedScreenCanvas {
    bool created = false;
    bool inUse = false;
    u8* pixels = nullptr;
    u32* mask = nullptr;
};

constinit tSharedScreenCanvas gShared;

void CreateSharedBufferOnce() {
    if (gShared.created) return;
    gShared.created = true;
    gShared.pixels = static_cast<u8*>(MemAlloc(kSharedCanvasBytes));
    gShared.mask = static_cast<u32*>(MemAlloc(kSharedCanvasMaskWords * sizeof(u32)));
    tKernelLockGuard guard;
    AddRef(gShared.pixels);
    AddRef(gShared.mask);
}

u32 MaskWordsFor(i32 width) {
    return (u32(width) + 31) / 32;
}

} // namespace

u64 tCanvas::GetByteSize(i32 width, i32 height, bool maskWanted, i32 kind, bool bpp8) {
    if (kind == kCanvasSharedScreen) return kSharedCanvasBytes;
    const u64 w = width > 0 ? u64(width) : 0;
    const u64 h = height > 0 ? u64(height) : 0;
    u64 bytes = bpp8 ? w * h : w * h * 4 / 8;
    if (maskWanted) bytes += (w + 31) * h / 32;
    return bytes;
}

bool tCanvas::SharedBufferInUse() {
    tServerLockGuard guard(GraphicsServer().Lock());
    return gShared.inUse;
}

tCanvas::tCanvas(i32 width, i32 height, bool maskWanted, i32 kind, bool bpp8) {
    tGraphicsServer& server = GraphicsServer();
    tServerLockGuard guard(server.Lock());
    CreateSharedBufferOnce();

    bpp8_ = bpp8 ? 1 : 0;
    maskWanted_ = maskWanted ? 1 : 0;
    bitmap_.SetLayout(width, height, bpp8);
    const u64 bytes = GetByteSize(width, height, maskWanted, kind, bpp8);
    chargedBytes_ = bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : u32(bytes);

    if (kind == kCanvasSharedScreen) {
        TakeSharedBuffer(width, height);
    } else if (kind == kCanvasScreenPixels) {
        TakeScreenPixels();
        chargedBytes_ = 0;
    } else {
        if (kind == kCanvasOwnBufferAfterFrame) WaitLcdFrame();
        TakeOwnBuffer();
    }
    RecomputePixelBase();
    state_.clip = tClipRect{0, 0, i16(width - 1), i16(height - 1)};

    if (maskWanted_ && !mask_.Get()) {
        const u64 words = u64(MaskWordsFor(width)) * u64(height);
        if (words * sizeof(u32) < 0x7FFFFFFF) {
            mask_.Assign(static_cast<u32*>(MemAlloc(size_t(words * sizeof(u32)))));
            if (mask_.Get()) maskWordsPerRow_ = MaskWordsFor(width);
        }
    }

    if (IsUnusable()) chargedBytes_ = 0;
    server.SetCanvasBytes(server.CanvasBytes() + chargedBytes_);
}

// Only while the buffer is free, and only for a canvas whose pixels and mask fit it; a
// canvas that cannot have it stays without pixels (unusable).
void tCanvas::TakeSharedBuffer(i32 width, i32 height) {
    const u64 maskWords = u64(MaskWordsFor(width)) * u64(height);
    if (!gShared.pixels || !gShared.mask || gShared.inUse ||
        bitmap_.ByteCount() > kSharedCanvasBytes || maskWords > kSharedCanvasMaskWords) {
        chargedBytes_ = 0;
        return;
    }
    gShared.inUse = true;
    sharedBytes_ = kSharedCanvasBytes;
    std::memset(gShared.pixels, 0, bitmap_.ByteCount()); // not the last holder's picture
    bitmap_.data.Assign(gShared.pixels);
    mask_.Assign(gShared.mask);
    maskWordsPerRow_ = MaskWordsFor(width);
    maskWanted_ = 1;
}

// Only a 4-bpp canvas whose rows fit in the screen buffer may draw into it; another stays
// without pixels (unusable), as it would be drawn past the buffer's end or garbled.
void tCanvas::TakeScreenPixels() {
    if (bpp8_ || bitmap_.ByteCount() > u64(kLcdFrameBytes)) {
        DbgPrintf("Canvas: a %i x %i canvas of %i bpp cannot draw into the screen's pixels",
                  Width(), Height(), bpp8_ ? 8 : 4);
        return;
    }
    bitmap_.data.Assign(GetLcdPixels());
}

void tCanvas::TakeOwnBuffer() {
    const u64 bytes = u64(bitmap_.stride) * bitmap_.height;
    if (bytes == 0 || bytes >= 0x7FFFFFFF) return;
    u8* pixels = static_cast<u8*>(MemAlloc(size_t(bytes)));
    if (!pixels) return;
    std::memset(pixels, 0, size_t(bytes)); // a new canvas starts black, not with stale data
    bitmap_.data.Assign(pixels);
}

bool tCanvas::IsUnusable() const {
    return !bitmap_.HasPixels() || (maskWanted_ && !mask_.Get());
}

tCanvas::~tCanvas() {
    UnregisterResource(this);
    tGraphicsServer& server = GraphicsServer();
    {
        tServerLockGuard guard(server.Lock());
        // Given back even when the canvas attached the screen's pixels since.
        if (sharedBytes_) gShared.inUse = false;
        if (chargedBytes_ > 0) {
            const u32 total = server.CanvasBytes();
            server.SetCanvasBytes(total >= chargedBytes_ ? total - chargedBytes_ : 0);
        }
    }
    for (auto& slot : saved_)
        slot.Reset();
    state_.image.Reset();
    mask_.Reset();
    bitmap_.data.Reset(); // the screen's pixels and the shared buffer are not ours to free
}
