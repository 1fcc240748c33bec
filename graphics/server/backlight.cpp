/*
 * Keeps the backlight flag and the LCD in step under the server lock. The public setters take the
 * lock, then call SetBacklightLocked, which expects it to be held.
 */
#include "graphics/server/graphics_server.h"

#include "host/display/screen_buffer.h"
#include "host/identity/board.h"

u32 tGraphicsServer::SetBacklightLocked(u8 on) {
    backlight_ = on;
    SetLcdBacklight(on); // rebuilds the LCD palette
    GraphicsBoardHookA(); // the board's display hook (nothing on the host)
    return 0;
}

u32 tGraphicsServer::SetBacklight(u8 on) {
    tServerLockGuard guard(lock_);
    return SetBacklightLocked(on);
}

u8 tGraphicsServer::GetBacklight(u8* on) {
    tServerLockGuard guard(lock_);
    *on = backlight_;
    return backlight_;
}

u32 tGraphicsServer::ToggleBacklight() {
    tServerLockGuard guard(lock_);
    // Reading and flipping share one guard, so no other change falls between them.
    return SetBacklightLocked(backlight_ ? 0 : 1);
}
