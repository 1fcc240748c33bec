/*
 * Picks, loads and stores the skin window's position, and fits its size to the skin's proportions
 * while it is resized. A stored position passes from ReadWindowPosition to ChooseWindowPosition as
 * optionals, so a missing or malformed coordinate leads to centring.
 */
#include "host/frontend/window_placement.h"

#include "host/frontend/ini_file.h"
#include "kernel/types.h"

tWindowPosition ChooseWindowPosition(std::optional<int> x, std::optional<int> y,
                                     const std::vector<tScreenArea>& usableAreas,
                                     const std::vector<tScreenArea>& screens, int width, int height) {
    if (x && y) {
        i64 left = *x, top = *y;
        for (const tScreenArea& a : usableAreas) {
            i64 right = i64(a.x) + a.width, bottom = i64(a.y) + a.height;
            // Touching an edge is enough; the comparisons are inclusive.
            if (left + width >= a.x && left <= right && top + height >= a.y && top <= bottom) return {*x, *y};
        }
    }
    // With no screens, an area of the window's own size makes the centring give (0, 0).
    tScreenArea s = screens.empty() ? tScreenArea{0, 0, width, height} : screens.front();
    // A 967-wide window on a 1920-wide screen at 0 gets (1920 - 967) / 2 = 476; one wider than the
    // screen gets a negative offset.
    i64 cx = i64(s.x) + (i64(s.width) - width) / 2;
    i64 cy = i64(s.y) + (i64(s.height) - height) / 2;
    return {int(cx), int(cy)};
}

void ReadWindowPosition(const std::string& iniPath, std::optional<int>& x, std::optional<int>& y) {
    tIniFile ini;
    ini.Load(iniPath);
    auto sx = ini.Get(kWindowPositionSection, "X");
    auto sy = ini.Get(kWindowPositionSection, "Y");
    x = sx ? ParseIniInteger(*sx) : std::nullopt;
    y = sy ? ParseIniInteger(*sy) : std::nullopt;
}

bool WriteWindowPosition(const std::string& iniPath, int x, int y) {
    tIniFile ini;
    if (!ini.Load(iniPath)) return false; // unreadable: never overwrite what we cannot keep
    ini.Set(kWindowPositionSection, "X", std::to_string(x));
    ini.Set(kWindowPositionSection, "Y", std::to_string(y));
    return ini.Save(iniPath);
}

// When both sizes change, the width wins: a new width of 1000 gives the height 1000 * 777 / 967 =
// 803.
void KeepSkinAspect(int currentWidth, int newWidth, int newHeight, int& width, int& height) {
    constexpr i64 kW = 967, kH = 777;
    if (newWidth == currentWidth) {
        height = newHeight;
        width = int(i64(newHeight) * kW / kH);
    } else {
        width = newWidth;
        height = int(i64(newWidth) * kH / kW);
    }
}
