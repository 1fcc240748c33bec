// Where the skin window opens: the position kept in the ".ini" file when the window
// would be reachable there on one of the displays, else centred on the first display.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct tScreenArea {
    int x, y, width, height;
};

inline constexpr const char* kWindowPositionSection = "WINDOW POSITION";

struct tWindowPosition {
    int x, y;
};

// The stored position is kept when, for some usable area, the window of width x height
// at (x, y) reaches it: x + width >= left, x <= right, y + height >= top, y <= bottom
// (in 64-bit arithmetic). Otherwise, and when a coordinate is missing, the window is
// centred on screens[0] (the first display's full area).
tWindowPosition ChooseWindowPosition(std::optional<int> x, std::optional<int> y,
                                     const std::vector<tScreenArea>& usableAreas,
                                     const std::vector<tScreenArea>& screens, int width, int height);

// Reads "X" and "Y" of the window position section; values that are not integers in
// range count as missing.
void ReadWindowPosition(const std::string& iniPath, std::optional<int>& x, std::optional<int>& y);
// Writes "X" and "Y", keeping the rest of the file. False when it cannot be written.
bool WriteWindowPosition(const std::string& iniPath, int x, int y);

// Stretched window: keeps the skin's aspect while the user resizes. A height change with
// the width unchanged sets the width; any width change sets the height (both truncated).
void KeepSkinAspect(int currentWidth, int newWidth, int newHeight, int& width, int& height);
