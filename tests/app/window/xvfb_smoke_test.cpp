// The real SDL window on a virtual X display (Xvfb, started by the test itself): size,
// the skin's shape, mouse and PC keys, Ctrl+C, the menu, SIGTERM with the window position
// kept, and a restart.
#include "tests/support/emulator_process.h"
#include "x_probe.h"

#include "host/frontend/front_end_core.h"
#include "host/frontend/skin_picture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace xvfb_smoke_test {

namespace {

using namespace fftest;

// Polls until cond() holds or timeoutMs passes. The bounds are generous: a loaded machine
// may take long to start the emulator, but a condition met ends the wait at once.
template <class F> bool Eventually(F cond, int timeoutMs = 120000) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < until) {
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return cond();
}

// An X server of our own on the first free display number.
class tVirtualDisplay {
public:
    // Tries display numbers from one derived from the process id, so that test runs of
    // several builds at once do not race for the same number.
    bool Start() {
        int base = 100 + int(getpid() % 800);
        for (int n = base; n < base + 20; ++n) {
            if (StartOn(n)) return true;
        }
        return false;
    }
    ~tVirtualDisplay() { Stop(); }
    const std::string& Name() const { return display_; }
    std::string X(const std::string& command, int* status = nullptr) const {
        return Shell("DISPLAY=" + display_ + " " + command + " 2>/dev/null", status);
    }

private:
    bool StartOn(int number) {
        std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
        if (access(lock.c_str(), F_OK) == 0) return false; // taken
        display_ = ":" + std::to_string(number);
        std::vector<std::string> argv = {"/usr/bin/Xvfb", display_, "-screen", "0", "1600x1000x24",
                                         "-nolisten", "tcp", "-noreset"};
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        int rc = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            pid_ = -1;
            return false;
        }
        // Ready once a client gets an answer; gone when another server won the number.
        bool gone = false;
        const bool ready = Eventually([&] {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) gone = true;
            int status = 1;
            if (!gone) X("xdotool getdisplaygeometry", &status);
            return gone || status == 0;
        }, 60000);
        if (gone) pid_ = -1;
        if (ready && !gone) return true;
        Stop();
        return false;
    }
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

    pid_t pid_ = -1;
    std::string display_;
};

// The emulator's window once it is mapped at its place (SDL may make and drop a window of
// the same name while it sets up, so the search is repeated until one fits).
std::string FindWindowAt(const tVirtualDisplay& x, const std::string& position, std::string* geometry) {
    std::string id;
    Eventually([&] {
        std::string ids = x.X("xdotool search --onlyvisible --name '^fishfinder Emulator'");
        while (!ids.empty() && ids.back() == '\n') ids.pop_back();
        id = ids.substr(ids.find_last_of('\n') + 1);
        *geometry = id.empty() ? "" : x.X("xdotool getwindowgeometry " + id);
        return geometry->find("Position: " + position) != std::string::npos &&
               geometry->find("Geometry: 967x777") != std::string::npos;
    });
    return id;
}

// What the window should show: the skin's shape (with a popup when given) and, on screen,
// the skin's own pixels there.
struct tExpectedSkin {
    tSkinPicture skin;
    std::vector<u8> mask;
    std::vector<u8> rgb;

    bool Load(const tFrontEndCore& core) {
        if (!skin.Load()) return false;
        skin.ShapeMask(core, mask);
        static tLcdPicture lcd = {};
        bool none[kSkinKeyCount] = {};
        skin.ComposeRgb(none, lcd, rgb);
        return true;
    }
    tShapeExtents Extents() const {
        int left = kSkinWidth, top = kSkinHeight, right = -1, bottom = -1;
        for (int y = 0; y < kSkinHeight; ++y) {
            for (int x = 0; x < kSkinWidth; ++x) {
                if (!mask[size_t(y) * kSkinWidth + size_t(x)]) continue;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
        return {left, top, right - left + 1, bottom - top + 1};
    }
};

// The window's bounding shape is exactly the expected mask (polled: the window may still
// be replaced or redrawn).
bool HasShape(tXConnection& xc, const std::string& id, const tExpectedSkin& want, std::string& why) {
    return Eventually([&] {
        std::vector<u8> mask;
        tShapeExtents extents;
        if (!xc.BoundingShape(std::strtoul(id.c_str(), nullptr, 10), kSkinWidth, kSkinHeight, mask, extents)) {
            why = "window " + id + " has no bounding shape";
            return false;
        }
        tShapeExtents e = want.Extents();
        if (!(extents == e)) {
            why = "shape extents " + std::to_string(extents.width) + "x" + std::to_string(extents.height) + "+" +
                  std::to_string(extents.x) + "+" + std::to_string(extents.y) + ", skin " + std::to_string(e.width) +
                  "x" + std::to_string(e.height) + "+" + std::to_string(e.x) + "+" + std::to_string(e.y);
            return false;
        }
        if (mask != want.mask) {
            why = "the shape's rectangles differ from the skin";
            return false;
        }
        return true;
    }, 30000);
}

bool IsMagenta(const u8* p) { return p[0] >= 0xF0 && p[2] >= 0xF0 && p[1] <= 0x20; }

// A screenshot of the whole display (kept as name in the unit's folder) shows no magenta,
// and where the window is shaped it shows the skin (outside the screen's opening and the
// popups, which change). Shots are taken until one does, or a bound passes: the window
// may still be moving or drawing its frame.
void CheckRootShot(tXConnection& xc, const tUnitFolder& unit, const char* name, int windowX, int windowY,
                   const tExpectedSkin& want, const tFrontEndCore& popups) {
    std::vector<u8> rgb;
    int w = 0, h = 0;
    bool shot = false;
    size_t magenta = 0, differ = 0;
    Eventually([&] {
        shot = xc.RootShot(rgb, w, h);
        if (!shot) return false;
        magenta = differ = 0;
        for (size_t i = 0; i < rgb.size(); i += 3) magenta += IsMagenta(&rgb[i]);
        for (int y = 0; y < kSkinHeight; ++y) {
            for (int x = 0; x < kSkinWidth; ++x) {
                int sx = windowX + x, sy = windowY + y;
                bool lcd = x >= kLcdLeft && x <= kLcdLeft + 480 && y >= kLcdTop && y <= kLcdTop + 480;
                bool menu = popups.MenuOpen() && x >= popups.MenuX() && x < popups.MenuX() + kMenuWidth &&
                            y >= popups.MenuY() && y < popups.MenuY() + kMenuHeight;
                if (lcd || menu || sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                if (!want.mask[size_t(y) * kSkinWidth + size_t(x)]) continue;
                const u8* shown = &rgb[(size_t(sy) * size_t(w) + size_t(sx)) * 3];
                const u8* skin = &want.rgb[(size_t(y) * kSkinWidth + size_t(x)) * 3];
                differ += shown[0] != skin[0] || shown[1] != skin[1] || shown[2] != skin[2];
            }
        }
        return magenta == 0 && differ == 0;
    }, 30000);
    ASSERT_TRUE(shot) << name;
    WritePngRgbFile(unit.Path(name), rgb.data(), w, h, w * 3);
    EXPECT_EQ(magenta, 0u) << name;
    EXPECT_EQ(differ, 0u) << name;
}

TEST(XvfbSmoke, WindowKeysCopyAndPosition) {
    tVirtualDisplay x;
    ASSERT_TRUE(x.Start());
    tUnitFolder unit;
    ASSERT_TRUE(unit.Ok());
    std::vector<std::string> env = {"FISHFINDER_TRACE=1", "DISPLAY=" + x.Name()};

    tProcess p;
    ASSERT_TRUE(p.Start({unit.Exe()}, env, unit.Path("out.txt"), unit.Path("")));
    // Without a stored position the window opens centred on the 1600 x 1000 display.
    std::string geometry;
    std::string id = FindWindowAt(x, "316,111", &geometry);
    ASSERT_NE(geometry.find("Position: 316,111"), std::string::npos) << geometry << p.Output();
    ASSERT_TRUE(Eventually([&] { return p.Output().find("start mode 0") != std::string::npos; })) << p.Output();

    // The X server holds the skin's shape: the outside is not part of the window, and a
    // screenshot shows no magenta.
    EXPECT_TRUE(Eventually([&] { return p.Output().find("shaped skin") != std::string::npos; }))
        << p.Output();
    tXConnection xc(x.Name());
    ASSERT_TRUE(xc.Ok());
    tFrontEndCore noPopup(0, 0, false);
    tExpectedSkin skin;
    ASSERT_TRUE(skin.Load(noPopup));
    std::string why;
    EXPECT_TRUE(HasShape(xc, id, skin, why)) << why;
    CheckRootShot(xc, unit, "root_start.png", 316, 111, skin, noPopup);

    // A click on ENTER (once the window settled, as the shot above shows: a click while it
    // is still being placed may land beside it), then the Return key. Each try looks the
    // window up again: on a slow machine SDL may still replace the window it showed first.
    EXPECT_TRUE(Eventually([&] {
        id = FindWindowAt(x, "316,111", &geometry);
        x.X("xdotool mousemove --window " + id + " 870 420 click 1");
        return Eventually([&] { return p.Output().find("key up 6") != std::string::npos; }, 10000);
    })) << p.Output();
    size_t afterClick = p.Output().size();
    x.X("xdotool windowfocus --sync " + id);
    x.X("xdotool key Return");
    EXPECT_TRUE(Eventually([&] { return p.Output().find("key up 6", afterClick) != std::string::npos; }))
        << p.Output();

    // Ctrl+C leaves a 480 x 480 PNG on the clipboard (through xclip, which setup installs).
    x.X("xdotool key ctrl+c");
    ASSERT_TRUE(Eventually([&] { return p.Output().find("Screen copy: ") != std::string::npos; })) << p.Output();
    std::string out = p.Output();
    EXPECT_NE(out.find("Screen copy: PNG on the clipboard (xclip)"), std::string::npos) << out;
    x.X("xclip -selection clipboard -t image/png -o > '" + unit.Path("clip.png") + "'");
    std::vector<u8> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(ReadPngRgbFile(unit.Path("clip.png"), rgb, w, h)) << out;
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 480);

    // A menu opened near the bottom edge reaches into the outside: the shape takes it in
    // while it is open and gives that area back when a click beside it closes it.
    id = FindWindowAt(x, "316,111", &geometry);
    x.X("xdotool mousemove --window " + id + " 200 740 click 3");
    tFrontEndCore menu(0, 0, false);
    menu.OpenMenu(200, 740);
    tExpectedSkin withMenu;
    ASSERT_TRUE(withMenu.Load(menu));
    EXPECT_TRUE(HasShape(xc, id, withMenu, why)) << why;
    CheckRootShot(xc, unit, "root_menu.png", 316, 111, withMenu, menu);
    x.X("xdotool mousemove --window " + id + " 400 60 click 1");
    EXPECT_TRUE(HasShape(xc, id, skin, why)) << why;

    // SIGTERM powers the unit off and keeps the window position; the moved window keeps
    // its shape.
    id = FindWindowAt(x, "316,111", &geometry);
    x.X("xdotool windowmove --sync " + id + " 120 90");
    id = FindWindowAt(x, "120,90", &geometry);
    EXPECT_NE(geometry.find("Position: 120,90"), std::string::npos) << geometry;
    EXPECT_TRUE(HasShape(xc, id, skin, why)) << why;
    CheckRootShot(xc, unit, "root_moved.png", 120, 90, skin, noPopup);
    kill(p.pid, SIGTERM);
    EXPECT_EQ(p.Wait(60000), 0) << p.Output();
    std::string ini = ReadFile(unit.Path("fishfinder.ini"));
    EXPECT_NE(ini.find("[WINDOW POSITION]"), std::string::npos) << ini;
    EXPECT_NE(ini.find("X=120"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Y=90"), std::string::npos) << ini;

    // A restart opens at the stored place.
    WriteFile(unit.Path("fishfinder.ini"), "[WINDOW POSITION]\nX=200\nY=150\n");
    tProcess again;
    ASSERT_TRUE(again.Start({unit.Exe()}, env, unit.Path("out2.txt"), unit.Path("")));
    id = FindWindowAt(x, "200,150", &geometry);
    EXPECT_NE(geometry.find("Position: 200,150"), std::string::npos) << geometry << again.Output();
    kill(again.pid, SIGTERM);
    EXPECT_EQ(again.Wait(60000), 0) << again.Output();
}

// The window of a name on screen, mapped, with its position and size ("" when none).
std::string FindWindowNamed(const tVirtualDisplay& x, const std::string& name, int& left, int& top, int& width,
                            int& height) {
    std::string ids = x.X("xdotool search --onlyvisible --name '^" + name + "'");
    while (!ids.empty() && ids.back() == '\n') ids.pop_back();
    std::string id = ids.substr(ids.find_last_of('\n') + 1);
    if (id.empty()) return "";
    std::string geometry = x.X("xdotool getwindowgeometry " + id);
    size_t at = geometry.find("Position: "), size = geometry.find("Geometry: ");
    if (at == std::string::npos || size == std::string::npos) return "";
    if (std::sscanf(geometry.c_str() + at, "Position: %d,%d", &left, &top) != 2 ||
        std::sscanf(geometry.c_str() + size, "Geometry: %dx%d", &width, &height) != 2)
        return "";
    return id;
}

// What a screenshot shows of the stretched window at its place and size: magenta pixels
// anywhere on the display, and how many of the window's pixels that should show the
// case (the skin's shape, away from the screen, the keys and the edges, where scaling
// blends) do show it within a small tolerance, out of how many.
struct tStretchedShot {
    size_t magenta = 0, caseShown = 0, caseChecked = 0;
};
tStretchedShot LookAtStretched(tXConnection& xc, const tExpectedSkin& want, int left, int top, int width,
                               int height) {
    tStretchedShot r;
    std::vector<u8> rgb;
    int w = 0, h = 0;
    if (!xc.RootShot(rgb, w, h)) return r;
    for (size_t i = 0; i < rgb.size(); i += 3) r.magenta += IsMagenta(&rgb[i]);
    for (int y = 0; y < height; y += 3) {
        for (int x = 0; x < width; x += 3) {
            const int sx = int(i64(x) * kSkinWidth / width), sy = int(i64(y) * kSkinHeight / height);
            bool flat = sx >= 4 && sy >= 4 && sx < kSkinWidth - 4 && sy < kSkinHeight - 4;
            for (int dy = -4; flat && dy <= 4; dy += 4) {
                for (int dx = -4; flat && dx <= 4; dx += 4) {
                    const size_t j = size_t(sy + dy) * kSkinWidth + size_t(sx + dx);
                    flat = want.mask[j] && std::memcmp(&want.rgb[j * 3], &want.rgb[(size_t(sy) * kSkinWidth + size_t(sx)) * 3], 3) == 0;
                }
            }
            const bool key = sx >= kLcdLeft - 4 && sy >= kLcdTop - 4; // the screen and the keys right of it
            if (!flat || key || left + x >= w || top + y >= h) continue;
            ++r.caseChecked;
            const u8* shown = &rgb[(size_t(top + y) * size_t(w) + size_t(left + x)) * 3];
            const u8* skin = &want.rgb[(size_t(sy) * kSkinWidth + size_t(sx)) * 3];
            bool near = true;
            for (int c = 0; c < 3; ++c) near = near && std::abs(int(shown[c]) - int(skin[c])) <= 8;
            r.caseShown += near;
        }
    }
    return r;
}

// The stretched window (a name holding "Stretch", or a double click on the skin) shows the
// skin scaled to its size and, as the shaped window, nothing of the skin's outside: no
// magenta at its first size, after a resize, and after a double click into it.
TEST(XvfbSmoke, TheStretchedWindowShowsNoMagentaAtAnySize) {
    tVirtualDisplay x;
    ASSERT_TRUE(x.Start());
    tXConnection xc(x.Name());
    ASSERT_TRUE(xc.Ok());
    tFrontEndCore noPopup(0, 0, false);
    tExpectedSkin skin;
    ASSERT_TRUE(skin.Load(noPopup));
    std::vector<std::string> env = {"FISHFINDER_TRACE=1", "DISPLAY=" + x.Name()};

    // Looks until the window shows the case at about the width asked for (0: any)
    // without magenta; the last look is reported.
    auto check = [&](const std::string& name, int wantWidth, const std::string& what, const tProcess& p) {
        std::string id;
        int left = 0, top = 0, width = 0, height = 0;
        tStretchedShot shot;
        const bool ok = Eventually([&] {
            id = FindWindowNamed(x, name, left, top, width, height);
            // The height asked for is the aspect's; the width may then move by a pixel.
            if (id.empty() || (wantWidth && std::abs(width - wantWidth) > 2)) return false;
            shot = LookAtStretched(xc, skin, left, top, width, height);
            return shot.magenta == 0 && shot.caseChecked > 1000 && shot.caseShown * 100 >= shot.caseChecked * 95;
        }, 60000);
        EXPECT_TRUE(ok) << what << ": window " << id << " " << width << "x" << height << "+" << left << "+" << top
                        << ", " << shot.magenta << " magenta pixels, case shown at " << shot.caseShown << " of "
                        << shot.caseChecked << "\n" << p.Output();
        std::vector<u8> mask;
        tShapeExtents extents;
        EXPECT_TRUE(xc.BoundingShape(std::strtoul(id.c_str(), nullptr, 10), width, height, mask, extents)) << what;
        return id;
    };

    {
        tUnitFolder unit("FishfinderStretch");
        ASSERT_TRUE(unit.Ok());
        tProcess p;
        ASSERT_TRUE(p.Start({unit.Exe()}, env, unit.Path("out.txt"), unit.Path("")));
        EXPECT_TRUE(Eventually([&] { return p.Output().find("stretched, shaped") != std::string::npos; }))
            << p.Output();
        std::string id = check("FishfinderStretch Emulator", kSkinWidth, "at the skin's size", p);
        // Larger and smaller: the window keeps the skin's aspect (the height follows).
        x.X("xdotool windowsize --sync " + id + " 1200 900");
        check("FishfinderStretch Emulator", 1200, "at 1200 wide", p);
        x.X("xdotool windowsize --sync " + id + " 500 900");
        check("FishfinderStretch Emulator", 500, "at 500 wide", p);
        kill(p.pid, SIGTERM);
        EXPECT_EQ(p.Wait(60000), 0) << p.Output();
    }

    // A double click on the case turns the shaped skin window into the stretched one.
    tUnitFolder unit;
    ASSERT_TRUE(unit.Ok());
    tProcess p;
    ASSERT_TRUE(p.Start({unit.Exe()}, env, unit.Path("out.txt"), unit.Path("")));
    ASSERT_TRUE(Eventually([&] { return p.Output().find("shaped skin") != std::string::npos; })) << p.Output();
    std::string geometry;
    EXPECT_TRUE(Eventually([&] {
        std::string id = FindWindowAt(x, "316,111", &geometry);
        x.X("xdotool mousemove --window " + id + " 400 60 click --repeat 2 --delay 80 1");
        return Eventually([&] { return p.Output().find("stretched, shaped") != std::string::npos; }, 5000);
    })) << p.Output();
    check("fishfinder Emulator", 0, "after the double click", p);
    kill(p.pid, SIGTERM);
    EXPECT_EQ(p.Wait(60000), 0) << p.Output();
}

// Without a sound device (SDL's ALSA driver on an ALSA set-up that has none) the window
// runs silently: one trace line says so, and ALSA's own messages are not printed.
TEST(XvfbSmoke, WithoutASoundDeviceTheWindowRunsSilentlyWithoutAlsasMessages) {
    tVirtualDisplay x;
    ASSERT_TRUE(x.Start());
    tUnitFolder unit;
    ASSERT_TRUE(unit.Ok());
    WriteFile(unit.Path("alsa.conf"), "# no sound devices\n");
    tProcess p;
    ASSERT_TRUE(p.Start({unit.Exe()},
                        {"FISHFINDER_TRACE=1", "DISPLAY=" + x.Name(), "SDL_AUDIODRIVER=alsa",
                         "ALSA_CONFIG_PATH=" + unit.Path("alsa.conf")},
                        unit.Path("out.txt"), unit.Path("")));
    ASSERT_TRUE(Eventually([&] {
        const std::string out = p.Output();
        return out.find("start mode 0") != std::string::npos && out.find("No sound: ") != std::string::npos;
    })) << p.Output();
    kill(p.pid, SIGTERM);
    EXPECT_EQ(p.Wait(60000), 0) << p.Output();
    const std::string out = p.Output();
    EXPECT_EQ(out.find("ALSA lib"), std::string::npos) << out;
    EXPECT_EQ(out.find("No sound: "), out.rfind("No sound: ")) << out;
}

} // namespace

} // namespace xvfb_smoke_test
