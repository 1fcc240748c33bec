/*
 * Turns mouse, PC key and menu events into unit key presses, commands and window state. held_
 * stores for each skin key a set of bits, one per source, and Hold and Release tell the unit about
 * the first press and the last release. The mouse is in one state at a time: holding a key,
 * holding the product area, or dragging the window, until MouseUp ends it. changes_ counts changes
 * of keys, menu, help and stretching; moving the window does not raise it.
 */
#include "host/frontend/front_end_core.h"

#include "host/frontend/pc_keys.h"
#include "host/frontend/unit_link.h"
#include "host/display/screen_buffer.h"

tFrontEndCore::tFrontEndCore(int windowX, int windowY, bool stretch)
    : windowX_(windowX), windowY_(windowY), stretch_(stretch) {}

void tFrontEndCore::Hold(int row, u8 source) {
    bool was = held_[row] != 0;
    held_[row] |= source;
    // With the PC key down, a click on the same skin key adds kByMouse to the bits but sends no
    // second keyDown.
    if (was) return; // already down through another source: one key down in all
    ++changes_;
    const tSkinKeyRow& r = kSkinKeys[row];
    CallUnit([&r](const tUnitLink& link) {
        if (!link.keyDown) return;
        // A row can stand for two unit keys pressed together; a negative code means there is none.
        if (r.keyCode >= 0) link.keyDown(r.keyCode);
        if (r.secondKeyCode >= 0) link.keyDown(r.secondKeyCode);
    });
}

void tFrontEndCore::Release(int row, u8 source) {
    // A source that does not hold the key changes nothing, so callers may release without checking
    // first.
    if (!(held_[row] & source)) return;
    held_[row] &= u8(~source);
    if (held_[row]) return; // still held through another source
    ++changes_;
    const tSkinKeyRow& r = kSkinKeys[row];
    CallUnit([&r](const tUnitLink& link) {
        if (!link.keyUp) return;
        if (r.keyCode >= 0) link.keyUp(r.keyCode);
        if (r.secondKeyCode >= 0) link.keyUp(r.secondKeyCode);
    });
}

// Leaves captureRow_ set: after sliding off a key the button still counts as captured, so coming
// back does not press the key again.
void tFrontEndCore::ReleaseMouseKey() {
    if (captureRow_ >= 0) Release(captureRow_, kByMouse);
}

void tFrontEndCore::MouseDown(int x, int y, int clicks) {
    if (captureRow_ >= 0 || captureProduct_ || dragging_) return; // already captured
    if (helpVisible_) {
        helpVisible_ = false; // any click closes the key help
        ++changes_;
        return;
    }
    if (menuOpen_) {
        int row = MenuRowAt(x, y);
        // Any click closes the menu, and one outside the rows (-1) does no more. The commands
        // below stand in the order of the rows.
        menuOpen_ = false;
        menuHover_ = -1;
        ++changes_;
        static const int kCommands[kMenuRows] = {kCommandScreenCopy, kCommandKeys, kCommandExit};
        if (row >= 0) Command(kCommands[row]);
        return;
    }
    int hit = HitTestSkin(x, y);
    if (hit >= 0) {
        captureRow_ = hit;
        Hold(hit, kByMouse);
        return;
    }
    if (hit == kHitProduct) {
        // Takes the button until MouseUp, so a press here does not start a drag.
        captureProduct_ = true;
        return;
    }
    if (clicks >= 2) {
        // A double click on the skin switches between the skin and the stretched window.
        stretch_ = !stretch_;
        ++changes_;
        return;
    }
    dragging_ = true;
    // Kept in screen coordinates because x and y are relative to a window that moves during the
    // drag.
    dragStartScreenX_ = windowX_ + x;
    dragStartScreenY_ = windowY_ + y;
    dragStartWindowX_ = windowX_;
    dragStartWindowY_ = windowY_;
}

void tFrontEndCore::MouseMove(int x, int y) {
    if (menuOpen_) {
        int row = MenuRowAt(x, y);
        if (row != menuHover_) {
            menuHover_ = row;
            ++changes_;
        }
        return;
    }
    if (captureRow_ >= 0) {
        // Dragged off the key: released at once; the later button release does nothing.
        if (!PointStaysOnKey(kSkinKeys[captureRow_], x, y)) ReleaseMouseKey();
        return;
    }
    if (dragging_) {
        int screenX = windowX_ + x, screenY = windowY_ + y;
        // Measured from the start of the drag, so errors do not add up. Window at 100, pressed at
        // x 20: the start is 120. A move to x 25 gives 125 and puts the window at 105; the pointer
        // is then at x 20 again, still 125, and the window rests.
        windowX_ = dragStartWindowX_ + (screenX - dragStartScreenX_);
        windowY_ = dragStartWindowY_ + (screenY - dragStartScreenY_);
    }
}

void tFrontEndCore::MouseUp(int x, int y) {
    if (dragging_) MouseMove(x, y);
    ReleaseMouseKey();
    // Cleared after ReleaseMouseKey, which needs the row.
    captureRow_ = -1;
    captureProduct_ = false;
    dragging_ = false;
}

bool tFrontEndCore::CtrlHeld() const {
    for (int i = 0; i < PcKeyCount() && i < int(pcKeysHeld_.size()); ++i) {
        if (pcKeysHeld_[size_t(i)] && PcKeyAt(i).virtualKey == vk::kControl) return true;
    }
    return false;
}

bool tFrontEndCore::AltHeld() const {
    for (int i = 0; i < PcKeyCount() && i < int(pcKeysHeld_.size()); ++i) {
        if (pcKeysHeld_[size_t(i)] && PcKeyAt(i).virtualKey == vk::kAlt) return true;
    }
    return false;
}

void tFrontEndCore::PcKeyDown(int pcKey, bool repeat) {
    if (pcKey < 0 || pcKey >= PcKeyCount() || pcKey >= int(pcKeysHeld_.size())) return;
    // The unit repeats held keys itself: auto-repeat from the PC is ignored.
    if (repeat || pcKeysHeld_[size_t(pcKey)]) return;
    u32 key = PcKeyAt(pcKey).virtualKey;
    // Read before this key is recorded, so pressing Ctrl or Alt itself does not count as a
    // combination.
    bool ctrl = CtrlHeld(), alt = AltHeld();
    // Recorded ahead of the early returns below, so accelerators too ignore repeats until PcKeyUp.
    pcKeysHeld_[size_t(pcKey)] = true;
    if (ctrl) {
        // The window's accelerators: Ctrl+C copies the screen; they press no unit key.
        if (key == 'C') {
            Command(kCommandScreenCopy);
            return;
        }
    }
    if (key == vk::kDelete || key == vk::kF5) return; // accelerators without a command
    if (alt) return;                                  // Alt combinations belong to the system
    for (int row = 0; row < kSkinKeyCount; ++row) {
        const tSkinKeyRow& r = kSkinKeys[row];
        if (r.controlId == 0) continue;
        // Each of the row's two PC keys has its own bit, so with both held, letting one go keeps
        // the unit key down.
        u8 sources = u8((r.pcKey1 == key ? kByPcKey1 : 0) | (r.pcKey2 == key ? kByPcKey2 : 0));
        if (sources) Hold(row, sources);
    }
}

void tFrontEndCore::PcKeyUp(int pcKey) {
    if (pcKey < 0 || pcKey >= PcKeyCount() || pcKey >= int(pcKeysHeld_.size())) return;
    // Skips a key whose press was not recorded, such as one held since before FocusLost cleared
    // the set.
    if (!pcKeysHeld_[size_t(pcKey)]) return;
    pcKeysHeld_[size_t(pcKey)] = false;
    u32 key = PcKeyAt(pcKey).virtualKey;
    // Another held PC key with the same meaning (both Enter keys) keeps the unit key down.
    for (int i = 0; i < PcKeyCount() && i < int(pcKeysHeld_.size()); ++i) {
        if (pcKeysHeld_[size_t(i)] && PcKeyAt(i).virtualKey == key) return;
    }
    for (int row = 0; row < kSkinKeyCount; ++row) {
        const tSkinKeyRow& r = kSkinKeys[row];
        if (r.controlId == 0) continue;
        u8 sources = u8((r.pcKey1 == key ? kByPcKey1 : 0) | (r.pcKey2 == key ? kByPcKey2 : 0));
        // Does nothing for a key that went down as an accelerator, since no bit was set for it.
        if (sources) Release(row, sources);
    }
}

// The releases may go to another window once focus is gone, so all sources let go here; otherwise
// a unit key could stay down. An open menu or help stays open.
void tFrontEndCore::FocusLost() {
    pcKeysHeld_.reset();
    for (int row = 0; row < kSkinKeyCount; ++row) Release(row, kByMouse | kByPcKey1 | kByPcKey2);
    captureRow_ = -1;
    captureProduct_ = false;
    dragging_ = false;
}

void tFrontEndCore::Command(int command) {
    switch (command) {
    case kCommandScreenCopy:
        RequestLcdClipboardCopy();
        CallUnit([](const tUnitLink& link) {
            if (link.screenCopy) link.screenCopy();
        });
        break;
    case kCommandKeys:
        helpVisible_ = true;
        ++changes_;
        break;
    case kCommandExit:
        RequestShutDown();
        break;
    default:
        break;
    }
}

void tFrontEndCore::RequestShutDown() {
    CallUnit([](const tUnitLink& link) {
        if (link.shutDown) link.shutDown();
    });
}

void tFrontEndCore::OpenMenu(int x, int y) {
    // A key held by the mouse is let go first: the menu takes the next clicks.
    ReleaseMouseKey();
    captureRow_ = -1;
    captureProduct_ = false;
    dragging_ = false;
    helpVisible_ = false;
    menuOpen_ = true;
    menuHover_ = -1;
    // Keeps the whole menu on the skin: were the skin 300 wide and the menu 100, x 250 would
    // become 200.
    menuX_ = x < 0 ? 0 : x > kSkinWidth - kMenuWidth ? kSkinWidth - kMenuWidth : x;
    menuY_ = y < 0 ? 0 : y > kSkinHeight - kMenuHeight ? kSkinHeight - kMenuHeight : y;
    ++changes_;
}

int tFrontEndCore::MenuRowAt(int x, int y) const {
    // The extra 1 leaves the menu's top pixel line outside the rows: y equal to menuY_ gives dy
    // -1, so no row is hit.
    int dx = x - menuX_, dy = y - menuY_ - 1;
    if (dx < 0 || dx >= kMenuWidth || dy < 0 || dy >= kMenuRows * kMenuRowHeight) return -1;
    return dy / kMenuRowHeight;
}
