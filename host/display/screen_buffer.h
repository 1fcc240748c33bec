// The unit's screen on the host: a 480 x 480 buffer of 4-bit pixels, the frame shown, and
// the LCD colour table.
//
// The Graphics canvas draws into the pixel area (GetLcdPixels) or its own frame and
// flushes each finished frame with UpdateLcdFrame, which copies it into the frame shown.
// The front end reads the frame shown and the colour table with ReadLcdFrame. All of it
// is static storage: it exists before the kernel starts and is never freed, so a task
// still flushing while the process ends never touches freed memory.
//
// The screen-buffer lock is a host leaf lock: nothing here takes the kernel lock, and the
// hooks below run after the lock is left.
#pragma once

#include "host/display/lcd_palette.h"
#include "kernel/types.h"

inline constexpr int kLcdWidth = 480;
inline constexpr int kLcdHeight = 480;
inline constexpr int kLcdBytesPerRow = kLcdWidth / 2; // two pixels a byte, left pixel high
inline constexpr int kLcdFrameBytes = kLcdBytesPerRow * kLcdHeight;

// One picture of the screen: the 4-bit pixels and the colour table they index.
struct tLcdPicture {
    u8 pixels[kLcdFrameBytes];
    u32 palette[kLcdLevels]; // 0x00RRGGBB
};

// Resets the buffer: default LCD settings (not inverted), palette rebuilt, pixel area and frame shown
// black (index 0), clipboard request cleared. Start-up calls it before the kernel runs.
void CreateScreenBuffer();

// The canvas's flush. Copies kLcdFrameBytes of frame (which may be the pixel area
// itself) into the frame shown. When a screen copy was requested, the picture shown
// before this frame goes to the clipboard handler first. Null frames are ignored.
void UpdateLcdFrame(const u8* frame);

// The pixel area the canvas may draw into directly (flushed with UpdateLcdFrame).
u8* GetLcdPixels();

// Returns once a flush in progress on another thread is over.
void WaitLcdFrame();

void SetLcdContrast(u16 contrast);
void SetLcdBrightness(u16 brightness);
void SetLcdBacklight(u8 on);
// Display inversion: while set, the colour table shows grey g as grey 15 - g; the pixels
// stay as they are. A change repaints like any palette change.
void SetLcdInverted(u8 on);
tLcdSettings GetLcdSettings();

// The display test windows keep a value here; nothing else uses it.
void SetLcdTestValue(u16 value);
u16 GetLcdTestValue();

// Copies the frame shown and the colour table; returns the change count at that moment.
u64 ReadLcdFrame(tLcdPicture& out);
// Bumped by every flush and every palette change.
u64 LcdChangeCount();

// Screen Copy: the next flush hands the picture it replaces to the clipboard handler.
void RequestLcdClipboardCopy();
bool LcdClipboardCopyPending();

// Called after every change of the frame shown or the palette (on the changing thread,
// outside the lock); the front end wakes its window thread here.
using tLcdChangedHook = void (*)();
void SetLcdChangedHook(tLcdChangedHook hook);

// Receives the picture of a Screen Copy (on the flushing thread, outside the lock). It
// must only queue the work: the flushing task is part of the unit's software.
using tLcdClipboardHandler = void (*)(const tLcdPicture& picture);
void SetLcdClipboardHandler(tLcdClipboardHandler handler);

// Converts 4-bit pixels through the colour table: to 0xAARRGGBB words with alpha 0xFF
// (dstPitch in words), or to packed RGB bytes (dstPitch in bytes).
void ComposeLcdArgb(const u8* pixels, const u32 palette[kLcdLevels], u32* dst, int dstPitch);
void ComposeLcdRgb(const u8* pixels, const u32 palette[kLcdLevels], u8* dst, int dstPitch);
