// The skin: a 967 x 777 picture of the unit with the 480 x 480 screen set into it, and
// the table of its key buttons.
#pragma once

#include "kernel/types.h"

inline constexpr int kSkinWidth = 967;
inline constexpr int kSkinHeight = 777;
// Where the unit's screen sits in the skin.
inline constexpr int kLcdLeft = 131;
inline constexpr int kLcdTop = 152;

// PC keys as virtual-key codes (the numbers the key table was made with).
namespace vk {
inline constexpr u32 kReturn = 13, kShift = 16, kControl = 17, kAlt = 18, kEscape = 27, kSpace = 32,
                     kEnd = 35, kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kDelete = 46,
                     kNumpadAdd = 107, kNumpadSubtract = 109, kF1 = 112, kF2 = 113, kF3 = 114,
                     kF5 = 116;
}

// Firmware key codes the KeyServer receives.
namespace keycode {
inline constexpr i32 kNone = -1, kUp = 0, kDown = 1, kLeft = 2, kRight = 3, kMenu = 4, kExit = 5,
                     kEnter = 6, kPages = 8, kZoomOut = 9, kZoomIn = 10, kPower = 11, kWaypoint = 12;
}

struct tSkinKeyRow {
    const char* name;
    u32 controlId;    // 0: no PC keys
    u32 bitmapUp;     // 0: the key has no picture
    u32 bitmapDown;
    u32 pcKey1;
    u32 pcKey2;
    i32 keyCode;      // -1: none
    i32 secondKeyCode;
    i32 x, y, width, height; // in skin coordinates
};

inline constexpr int kSkinKeyCount = 12;
extern const tSkinKeyRow kSkinKeys[kSkinKeyCount];

// The area below the keys that sends nothing: clicks on it press nothing and do not drag
// the window.
extern const tSkinKeyRow kProductArea;

// What a point of the skin lies on.
inline constexpr int kHitSkin = -1;    // the skin itself (drags the window)
inline constexpr int kHitProduct = -2; // the PRODUCT area
// Index of the key row whose button holds (x, y), else kHitProduct or kHitSkin. Buttons
// hold [x, x + width) x [y, y + height); earlier rows lie above later ones and above
// the PRODUCT area.
int HitTestSkin(int x, int y);

// True while a press that started on the row stays on it. A captured button keeps the
// press up to and including its right and bottom edges.
bool PointStaysOnKey(const tSkinKeyRow& row, int x, int y);

// Row index for a script's key name (UP DOWN LEFT RIGHT MENU EXIT ENTER PAGES ZOUT ZIN
// POWER WAYPOINT, any case), else -1.
int SkinKeyByScriptName(const char* name);

// The window's own right-click menu (Screen Copy, Keys, Exit) and key help panel, drawn
// by the skin generator at these sizes.
inline constexpr int kMenuWidth = 220;
inline constexpr int kMenuRowHeight = 28;
inline constexpr int kMenuRows = 3;
inline constexpr int kMenuHeight = kMenuRows * kMenuRowHeight + 2;
inline constexpr int kHelpWidth = 400;
inline constexpr int kHelpHeight = 320;

