/*
 * Checks how the window position is kept in an ini file and turned back into a place on screen.
 * The tests climb from the text level (tIniFile and ParseIniInteger) to a round trip through a
 * real file with WriteWindowPosition and ReadWindowPosition. ChooseWindowPosition then takes the
 * optional coordinates such a read yields and falls back to a centred window. A last test covers
 * the size arithmetic that keeps the skin's proportions.
 */
#include "host/frontend/ini_file.h"
#include "host/frontend/window_placement.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Binary mode keeps line endings as stored, so the comparisons cover them too.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(IniFile, GetAndSetKeepOtherContent) {
    tIniFile ini;
    // Section and key names match regardless of case, and the blanks around " x = 12 " are
    // ignored. Set rewrites that line in place as X=-40 but leaves the section's own spelling. The
    // new Y goes after Z=9, ahead of the blank line that closes the section, and takes the CRLF
    // ending of the text.
    ini.Parse("; note\r\n[Other]\r\nX=1\r\n\r\n[window position]\r\n x = 12 \r\nZ=9\r\n\r\n[Last]\r\nY=3\r\n");
    EXPECT_EQ(ini.Get("WINDOW POSITION", "X"), "12");
    EXPECT_EQ(ini.Get("Other", "x"), "1");
    EXPECT_FALSE(ini.Get("WINDOW POSITION", "Y"));
    ini.Set("WINDOW POSITION", "X", "-40");
    ini.Set("WINDOW POSITION", "Y", "77");
    EXPECT_EQ(ini.Text(),
              "; note\r\n[Other]\r\nX=1\r\n\r\n[window position]\r\nX=-40\r\nZ=9\r\nY=77\r\n\r\n[Last]\r\nY=3\r\n");
    tIniFile fresh;
    fresh.Parse("");
    // Empty text has no line ending to follow, so a plain newline is used, and the missing section
    // is created.
    fresh.Set("WINDOW POSITION", "X", "5");
    EXPECT_EQ(fresh.Text(), "[WINDOW POSITION]\nX=5\n");
}

TEST(IniFile, IntegersOutOfRangeOrMalformedCountAsMissing) {
    // Blanks around a number are accepted, blanks inside it are not. 2147483647 is the largest
    // int; one more must count as missing rather than wrap to a negative position.
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"0", 0},          {"-25", -25},     {" 300 ", 300},   {"+7", 7},
        {"2147483647", 2147483647},           {"-2147483648", -2147483648LL},
        {"2147483648", std::nullopt},         {"99999999999999999999", std::nullopt},
        {"", std::nullopt}, {"12abc", std::nullopt}, {"abc", std::nullopt}, {"-", std::nullopt},
        {"1 2", std::nullopt}, {"0x10", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseIniInteger(c.text), c.value) << c.text;
}

TEST(WindowPlacement, RoundTripThroughTheIniFile) {
    const tTempFolder folder("ff_ini_");
    const std::string& dir = folder.Path();
    std::string path = dir + "/unit.ini";
    {
        std::ofstream out(path);
        out << "[Keep]\nA=b\n";
    }
    ASSERT_TRUE(WriteWindowPosition(path, 123, -45));
    std::optional<int> x, y;
    ReadWindowPosition(path, x, y);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, -45);
    EXPECT_EQ(ReadAll(path), "[Keep]\nA=b\n[WINDOW POSITION]\nX=123\nY=-45\n");
    ASSERT_TRUE(WriteWindowPosition(path, 7, 8));
    EXPECT_EQ(ReadAll(path), "[Keep]\nA=b\n[WINDOW POSITION]\nX=7\nY=8\n");
    // No file with the .tmp suffix may remain beside the ini file after a write.
    EXPECT_NE(access((path + ".tmp").c_str(), F_OK), 0);

    // x and y still hold 123 and -45 here, so reading a missing file has to clear both.
    ReadWindowPosition(dir + "/missing.ini", x, y);
    EXPECT_FALSE(x);
    EXPECT_FALSE(y);
}

TEST(WindowPlacement, StoredPositionOrCentred) {
    const std::vector<tScreenArea> oneScreen = {{0, 0, 1920, 1080}};
    const std::vector<tScreenArea> oneWork = {{0, 0, 1920, 1040}};
    const std::vector<tScreenArea> twoScreens = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    const std::vector<tScreenArea> twoWorks = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
    // Works out to 476, 151. Centring uses the full screen height of 1080; the work area's 1040
    // would give 131 for y.
    const tWindowPosition centred = {(1920 - 967) / 2, (1080 - 777) / 2};
    // The window is 967 x 777. At x = -967 its right edge is exactly 0 and the position is kept;
    // at -968 it ends at -1 and is centred. The second display ends at 1920 + 1280 = 3200, so 3300
    // lies beyond it. 2147483647 + 967 doesn't fit in 32 bits, so the edge must be computed in a
    // wider type or compared without that sum.
    const struct {
        const char* what;
        std::optional<int> x, y;
        const std::vector<tScreenArea>& works;
        const std::vector<tScreenArea>& screens;
        tWindowPosition expected;
    } cases[] = {
        {"on screen", 100, 200, oneWork, oneScreen, {100, 200}},
        {"partly off the left edge", -900, 10, oneWork, oneScreen, {-900, 10}},
        {"just reaching the left edge", -967, 0, oneWork, oneScreen, {-967, 0}},
        {"one pixel beyond the left edge", -968, 0, oneWork, oneScreen, centred},
        {"5000, 5000 is off screen", 5000, 5000, oneWork, oneScreen, centred},
        {"missing x", std::nullopt, 10, oneWork, oneScreen, centred},
        {"missing both", std::nullopt, std::nullopt, oneWork, oneScreen, centred},
        {"on the second display", 2500, 300, twoWorks, twoScreens, {2500, 300}},
        {"beyond the second display", 3300, 300, twoWorks, twoScreens, centred},
        {"near the 32-bit limit (no overflow)", 2147483647, 2147483647, oneWork, oneScreen, centred},
        {"near the negative limit", -2147483647 - 1, -2147483647 - 1, oneWork, oneScreen, centred},
    };
    for (const auto& c : cases) {
        tWindowPosition p = ChooseWindowPosition(c.x, c.y, c.works, c.screens, 967, 777);
        EXPECT_EQ(p.x, c.expected.x) << c.what;
        EXPECT_EQ(p.y, c.expected.y) << c.what;
    }
}

TEST(WindowPlacement, StretchKeepsTheSkinAspect) {
    // When the new width equals the current one, the height leads: 1554 * 967 / 777 = 1934.
    // Otherwise the width leads: 500 * 777 / 967 = 401.7, cut to 401. A width of 1 therefore gives
    // a height of 0.
    const struct {
        int current, newW, newH, w, h;
    } cases[] = {
        {967, 967, 1554, 1934, 1554}, // height dragged: width follows
        {967, 1934, 800, 1934, 1554}, // width dragged: height follows
        {967, 500, 777, 500, 401},    // truncated toward zero
        {967, 1, 1, 1, 0},
    };
    for (const auto& c : cases) {
        int w = 0, h = 0;
        KeepSkinAspect(c.current, c.newW, c.newH, w, h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
}

} // namespace
