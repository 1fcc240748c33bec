/*
 * Holds the key buttons of the skin and answers which one a point or a script name means. Both
 * lookups return an index into kSkinKeys, so the mouse and scripts name a key the same way.
 */
#include "host/frontend/skin_keys.h"

#include <strings.h>

// The order sets the row indexes and which button wins where two overlap: WAYPOINT and EXIT both
// cover just the pixel (1, 1), where the hit test finds WAYPOINT. Every row must be filled, as the
// name search reads each name.
const tSkinKeyRow kSkinKeys[kSkinKeyCount] = {
    {"ZOUT", 1032, 1100, 1101, vk::kNumpadSubtract, 'A', keycode::kZoomOut, -1, 777, 78, 81, 111},
    {"ZIN", 1031, 1102, 1103, vk::kNumpadAdd, 'Z', keycode::kZoomIn, -1, 859, 78, 65, 111},
    {"PAGES", 1033, 1104, 1105, 'P', vk::kF1, keycode::kPages, -1, 715, 78, 61, 111},
    {"WAYPOINT", 1038, 0, 0, 'X', vk::kF3, keycode::kWaypoint, -1, 1, 1, 1, 1},
    {"MENU", 1034, 1108, 1109, 'M', vk::kF2, keycode::kMenu, -1, 715, 384, 104, 78},
    {"EXIT", 1036, 0, 0, vk::kEscape, vk::kEscape, keycode::kExit, -1, 1, 1, 1, 1},
    {"ENTER", 1035, 1112, 1113, vk::kReturn, vk::kReturn, keycode::kEnter, -1, 820, 384, 104, 78},
    {"POWER", 1037, 1114, 1115, 'Q', vk::kEnd, keycode::kPower, -1, 855, 622, 61, 59},
    {"UPARROW", 1029, 1116, 1117, vk::kUp, vk::kUp, keycode::kUp, -1, 785, 190, 69, 62},
    {"DOWNARROW", 1030, 1118, 1119, vk::kDown, vk::kDown, keycode::kDown, -1, 785, 319, 69, 64},
    {"LEFTARROW", 1027, 1120, 1121, vk::kLeft, vk::kLeft, keycode::kLeft, -1, 714, 253, 69, 65},
    {"RIGHTARROW", 1028, 1122, 1123, vk::kRight, vk::kRight, keycode::kRight, -1, 854, 253, 69, 65},
};

// Kept out of the table so that it never gets a key index.
const tSkinKeyRow kProductArea = {"PRODUCT", 1047, 0, 0, vk::kSpace, vk::kSpace, -1, -1, 710, 460, 210, 165};

namespace {

bool Contains(const tSkinKeyRow& r, int x, int y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

} // namespace

int HitTestSkin(int x, int y) {
    for (int i = 0; i < kSkinKeyCount; ++i) {
        if (Contains(kSkinKeys[i], x, y)) return i;
    }
    return Contains(kProductArea, x, y) ? kHitProduct : kHitSkin;
}

bool PointStaysOnKey(const tSkinKeyRow& r, int x, int y) {
    int dx = x - r.x, dy = y - r.y;
    // Unlike Contains, this includes the far edges: MENU starts at x 715 and is 104 wide, so a
    // press begins at 818 at most but holds up to 819.
    return dx >= 0 && dx <= r.width && dy >= 0 && dy <= r.height;
}

int SkinKeyByScriptName(const char* name) {
    // Only the arrows differ from their row names. Rows are found by name, so this list need not
    // follow the table's order.
    static const struct {
        const char* script;
        const char* row;
    } kNames[] = {
        {"UP", "UPARROW"},     {"DOWN", "DOWNARROW"}, {"LEFT", "LEFTARROW"}, {"RIGHT", "RIGHTARROW"},
        {"MENU", "MENU"},      {"EXIT", "EXIT"},      {"ENTER", "ENTER"},    {"PAGES", "PAGES"},
        {"ZOUT", "ZOUT"},      {"ZIN", "ZIN"},        {"POWER", "POWER"},    {"WAYPOINT", "WAYPOINT"},
    };
    if (!name) return -1;
    for (const auto& n : kNames) {
        if (strcasecmp(n.script, name) != 0) continue;
        for (int i = 0; i < kSkinKeyCount; ++i) {
            if (strcasecmp(kSkinKeys[i].name, n.row) == 0) return i;
        }
    }
    return -1;
}
