/*
 * Keeps the frame shown and its colour table together under one lock, so that a reader gets
 * pixels, palette and change count that belong together. A flush or a settings change alters them
 * under the lock, bumps the count and calls the changed hook after the lock is left. The request
 * flag, the test value and the two callbacks are atomics, reachable without the lock. Code that
 * touches the palette calls EnsurePalette first, before locking, because that function takes the
 * same lock.
 */
#include "host/display/screen_buffer.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <type_traits>

namespace {

struct tScreenBuffer {
    std::mutex lock;
    u8 pixelArea[kLcdFrameBytes] = {};
    tLcdPicture shown = {};
    tLcdSettings settings;
    std::atomic<u64> changes{0};
    std::atomic<bool> clipboardRequest{false};
    std::atomic<u16> testValue{0};
    std::atomic<tLcdChangedHook> changedHook{nullptr};
    std::atomic<tLcdClipboardHandler> clipboardHandler{nullptr};
};

// Constant-initialised and trivially destructible (see the header).
static_assert(std::is_trivially_destructible_v<tScreenBuffer>);
constinit tScreenBuffer gBuffer;

tScreenBuffer& B() { return gBuffer; }

// Called with the lock held.
void RebuildPaletteLocked(tScreenBuffer& b) {
    BuildLcdPalette(b.settings, b.shown.palette);
    b.changes.fetch_add(1, std::memory_order_release);
}

void NotifyChanged() {
    // Loaded once into a local, so clearing the hook on another thread cannot null it between test
    // and call.
    if (tLcdChangedHook hook = B().changedHook.load(std::memory_order_acquire)) hook();
}

// The palette is built on first use so that the static buffer needs no dynamic
// initialiser; afterwards every change rebuilds it.
constinit std::once_flag gPaletteOnce;
void EnsurePalette() {
    std::call_once(gPaletteOnce, [] {
        std::lock_guard<std::mutex> guard(B().lock);
        BuildLcdPalette(B().settings, B().shown.palette);
    });
}

template <typename F> void ChangeSettings(F change) {
    EnsurePalette();
    {
        std::lock_guard<std::mutex> guard(B().lock);
        change(B().settings);
        RebuildPaletteLocked(B());
    }
    NotifyChanged(); // a palette change repaints the LCD
}

} // namespace

void CreateScreenBuffer() {
    EnsurePalette();
    tScreenBuffer& b = B();
    {
        std::lock_guard<std::mutex> guard(b.lock);
        b.settings = tLcdSettings{};
        std::memset(b.pixelArea, 0, sizeof b.pixelArea);
        std::memset(b.shown.pixels, 0, sizeof b.shown.pixels);
        b.clipboardRequest.store(false);
        RebuildPaletteLocked(b);
    }
    NotifyChanged();
}

void UpdateLcdFrame(const u8* frame) {
    if (!frame) return;
    EnsurePalette();
    tScreenBuffer& b = B();
    // The copy for the clipboard is made before the lock is taken and handed on after
    // it is left: the flushing task never waits for the host's clipboard.
    std::unique_ptr<tLcdPicture> copy;
    // The 115264-byte picture is allocated outside the lock. If that fails, the request stays set
    // and the next flush tries again; a request arriving after this test also waits for the next
    // flush.
    if (b.clipboardRequest.load(std::memory_order_acquire)) copy.reset(new (std::nothrow) tLcdPicture);
    bool copied = false;
    {
        std::lock_guard<std::mutex> guard(b.lock);
        // The exchange takes the request once, even with two flushes at the same time, and the
        // copy precedes the memmove, so the picture being replaced is the one handed on.
        if (copy && b.clipboardRequest.exchange(false)) {
            *copy = b.shown;
            copied = true;
        }
        if (frame != b.shown.pixels) std::memmove(b.shown.pixels, frame, kLcdFrameBytes);
        b.changes.fetch_add(1, std::memory_order_release);
    }
    if (copied) {
        // The copy is freed when this function returns, so a handler must duplicate what it
        // queues. With no handler installed the picture is dropped and the request is still used
        // up.
        if (tLcdClipboardHandler handler = b.clipboardHandler.load(std::memory_order_acquire)) handler(*copy);
    }
    NotifyChanged();
}

u8* GetLcdPixels() {
    std::lock_guard<std::mutex> guard(B().lock);
    return B().pixelArea;
}

void WaitLcdFrame() {
    // Enough because UpdateLcdFrame holds the lock while copying; its clipboard handler and
    // changed hook may still be running.
    std::lock_guard<std::mutex> guard(B().lock);
}

void SetLcdContrast(u16 v) {
    // The cast brings negative settings back: 0xFFFB arrives as -5.
    ChangeSettings([v](tLcdSettings& s) { s.contrast = i16(v); });
}
void SetLcdBrightness(u16 v) {
    ChangeSettings([v](tLcdSettings& s) { s.brightness = i16(v); });
}
void SetLcdBacklight(u8 on) {
    ChangeSettings([on](tLcdSettings& s) { s.backlight = on; });
}

void SetLcdInverted(u8 on) {
    ChangeSettings([on](tLcdSettings& s) { s.inverted = on ? 1 : 0; });
}

tLcdSettings GetLcdSettings() {
    std::lock_guard<std::mutex> guard(B().lock);
    return B().settings;
}

void SetLcdTestValue(u16 value) { B().testValue.store(value, std::memory_order_relaxed); }
u16 GetLcdTestValue() { return B().testValue.load(std::memory_order_relaxed); }

u64 ReadLcdFrame(tLcdPicture& out) {
    EnsurePalette();
    std::lock_guard<std::mutex> guard(B().lock);
    out = B().shown;
    // Relaxed order suffices: the count is bumped with the lock held, so it matches the picture
    // just copied.
    return B().changes.load(std::memory_order_relaxed);
}

u64 LcdChangeCount() { return B().changes.load(std::memory_order_acquire); }

void RequestLcdClipboardCopy() { B().clipboardRequest.store(true, std::memory_order_release); }
bool LcdClipboardCopyPending() { return B().clipboardRequest.load(std::memory_order_acquire); }

void SetLcdChangedHook(tLcdChangedHook hook) { B().changedHook.store(hook, std::memory_order_release); }
void SetLcdClipboardHandler(tLcdClipboardHandler handler) {
    B().clipboardHandler.store(handler, std::memory_order_release);
}

void ComposeLcdArgb(const u8* pixels, const u32 palette[kLcdLevels], u32* dst, int dstPitch) {
    // One table entry per byte gives both pixels of that byte in one 64-bit store.
    u64 pairs[256];
    for (int hi = 0; hi < 16; ++hi) {
        for (int lo = 0; lo < 16; ++lo) {
            // Byte 0x3A puts palette[3] in the low half and palette[10] in the high half of
            // pairs[58].
            u64 left = 0xFF000000u | palette[hi];
            u64 right = 0xFF000000u | palette[lo];
            pairs[hi << 4 | lo] = left | right << 32; // little-endian: left pixel first
        }
    }
    for (int y = 0; y < kLcdHeight; ++y) {
        const u8* src = pixels + y * kLcdBytesPerRow;
        u32* row = dst + ptrdiff_t(y) * dstPitch;
        for (int x = 0; x < kLcdBytesPerRow; ++x) std::memcpy(row + 2 * x, &pairs[src[x]], 8);
    }
}

void ComposeLcdRgb(const u8* pixels, const u32 palette[kLcdLevels], u8* dst, int dstPitch) {
    for (int y = 0; y < kLcdHeight; ++y) {
        const u8* src = pixels + y * kLcdBytesPerRow;
        u8* out = dst + ptrdiff_t(y) * dstPitch;
        for (int x = 0; x < kLcdWidth; ++x) {
            // Pixels 4 and 5 share byte 2: the even one takes the high four bits, the odd one the
            // low four.
            int index = x & 1 ? src[x >> 1] & 0x0F : src[x >> 1] >> 4;
            u32 c = palette[index];
            *out++ = u8(c >> 16);
            *out++ = u8(c >> 8);
            *out++ = u8(c);
        }
    }
}
