/*
 * Keeps the inversion flag and passes it to the LCD. The public setters lock first;
 * SetInvertLocked expects the lock to be held.
 */
#include "graphics/server/graphics_server.h"

#include "host/display/screen_buffer.h"

u32 tGraphicsServer::SetInvertLocked(u8 on) {
    // Any nonzero input is stored as 1, so GetInvert gives 0 or 1.
    inverted_ = on ? 1 : 0;
    SetLcdInverted(inverted_); // the front end repaints with the mirrored colour table
    return 0;
}

u32 tGraphicsServer::SetInvert(u8 on) {
    tServerLockGuard guard(lock_);
    return SetInvertLocked(on);
}

u8 tGraphicsServer::GetInvert(u8* on) {
    tServerLockGuard guard(lock_);
    *on = inverted_;
    return inverted_;
}

u32 tGraphicsServer::ToggleInvert() {
    tServerLockGuard guard(lock_);
    return SetInvertLocked(inverted_ ? 0 : 1);
}
