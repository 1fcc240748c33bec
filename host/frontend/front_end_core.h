// The window logic of the skin without any window system: key buttons pressed by the
// mouse or by PC keys, window dragging, the stretch toggle, the menu commands and the
// shut-down request. The SDL window and the headless driver feed it the same events, in
// skin coordinates (0..966, 0..776), and draw from its state.
//
// Every call into the unit goes through CallUnit (interrupt enter and exit around it).
// Used from one thread (the window thread).
#pragma once

#include "host/frontend/skin_keys.h"
#include "kernel/types.h"

#include <bitset>

// Menu commands of the window.
inline constexpr int kCommandExit = 40011;
inline constexpr int kCommandScreenCopy = 40007;
inline constexpr int kCommandKeys = 40009;

class tFrontEndCore {
public:
    tFrontEndCore(int windowX, int windowY, bool stretch);

    // Left mouse button. (x, y) are skin coordinates; the window position taken with
    // them gives the screen position used for dragging. clicks is 2 for the second
    // press of a double click.
    void MouseDown(int x, int y, int clicks = 1);
    void MouseMove(int x, int y);
    void MouseUp(int x, int y);

    // PC keys by index into the PC key table; repeat marks an auto-repeat.
    void PcKeyDown(int pcKey, bool repeat = false);
    void PcKeyUp(int pcKey);

    // The window lost the keyboard focus or the mouse capture: every held key is
    // released (the unit would otherwise see a key held for ever).
    void FocusLost();

    // Menu commands. Keys shows the key help until the next click.
    void Command(int command);

    // The right mouse button opens the menu at (x, y); the next left click chooses a row
    // or, beside the menu, closes it.
    void OpenMenu(int x, int y);
    bool MenuOpen() const { return menuOpen_; }
    int MenuX() const { return menuX_; }
    int MenuY() const { return menuY_; }
    int MenuHover() const { return menuHover_; } // row under the pointer, -1 none
    bool HelpVisible() const { return helpVisible_; }
    // Close box, SIGINT, SIGTERM: asks the unit to shut down; the window stays.
    void RequestShutDown();

    bool KeyPressed(int row) const { return held_[row] != 0; }
    bool Stretch() const { return stretch_; }
    int WindowX() const { return windowX_; }
    int WindowY() const { return windowY_; }
    bool Dragging() const { return dragging_; }
    // The window system moved the window (kept for the ".ini" at exit).
    void SetWindowPosition(int x, int y) { windowX_ = x, windowY_ = y; }

    // Bumped whenever something the window shows changed (a key picture, the mode).
    u64 ChangeCount() const { return changes_; }

private:
    enum : u8 { kByMouse = 1, kByPcKey1 = 2, kByPcKey2 = 4 };

    void Hold(int row, u8 source);
    void Release(int row, u8 source);
    void ReleaseMouseKey();
    bool CtrlHeld() const;
    bool AltHeld() const;

    u8 held_[kSkinKeyCount] = {};
    std::bitset<128> pcKeysHeld_;
    int captureRow_ = -1;     // row under a mouse press, -1 none
    bool captureProduct_ = false;
    bool dragging_ = false;
    int dragStartScreenX_ = 0, dragStartScreenY_ = 0;
    int dragStartWindowX_ = 0, dragStartWindowY_ = 0;
    int windowX_, windowY_;
    bool stretch_;
    int MenuRowAt(int x, int y) const;

    bool menuOpen_ = false;
    int menuX_ = 0, menuY_ = 0, menuHover_ = -1;
    bool helpVisible_ = false;
    u64 changes_ = 0;
};
