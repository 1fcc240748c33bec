// The emulator started from a temporary folder in headless mode, driven by scripts.
#include "tests/support/emulator_process.h"

#include "host/frontend/skin_keys.h"
#include "host/frontend/skin_picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace e2e_headless_test {

namespace {

using namespace fftest;

struct tRun {
    int status;
    std::string output;
};

tRun RunScript(const tUnitFolder& unit, const std::string& script, std::vector<std::string> extraArgs = {}) {
    WriteFile(unit.Path("s.txt"), script);
    std::vector<std::string> argv = {unit.Exe(), "--headless", "--script", "s.txt"};
    argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
    tProcess p;
    if (!p.Start(argv, {"FISHFINDER_TRACE=1"}, unit.Path("out.txt"), unit.Path(""))) return {-2, ""};
    int status = p.Wait(60000);
    return {status, p.Output()};
}

const char kClickScript[] =
    "# click ENTER and EXIT, then take pictures\n"
    "wait 200\n"
    "idle\n"
    "click ENTER\n"
    "click EXIT\n"
    "idle\n"
    "shot lcd lcd.png\n"
    "shot skin idle.png\n"
    "press ENTER\n"
    "shot skin pressed.png\n"
    "release ENTER\n"
    "quit\n";

void CheckClickRun(const tUnitFolder& unit, const tRun& run) {
    ASSERT_EQ(run.status, 0) << run.output;
    size_t mode = FindLine(run.output, "start mode 0");
    size_t down6 = FindLine(run.output, "key down 6", mode);
    size_t up6 = FindLine(run.output, "key up 6", down6);
    size_t down5 = FindLine(run.output, "key down 5", up6);
    size_t up5 = FindLine(run.output, "key up 5", down5);
    EXPECT_NE(mode, std::string::npos) << run.output;
    EXPECT_NE(up5, std::string::npos) << run.output;
    EXPECT_NE(FindLine(run.output, "power off"), std::string::npos) << run.output;

    std::vector<u8> lcd, idle, pressed;
    int w = 0, h = 0;
    ASSERT_TRUE(ReadPngRgbFile(unit.Path("lcd.png"), lcd, w, h));
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 480);
    ASSERT_TRUE(ReadPngRgbFile(unit.Path("idle.png"), idle, w, h));
    EXPECT_EQ(w, 967);
    EXPECT_EQ(h, 777);
    ASSERT_TRUE(ReadPngRgbFile(unit.Path("pressed.png"), pressed, w, h));
    ASSERT_EQ(idle.size(), pressed.size());

    // The pressed-key picture differs from the idle one only inside ENTER's rectangle (and
    // on the screen, where the sonar chart goes on).
    const tSkinKeyRow* enter = nullptr;
    for (const tSkinKeyRow& r : kSkinKeys) {
        if (std::string(r.name) == "ENTER") enter = &r;
    }
    ASSERT_TRUE(enter);
    size_t inside = 0, outside = 0;
    for (int y = 0; y < 777; ++y) {
        for (int x = 0; x < 967; ++x) {
            size_t i = (size_t(y) * 967 + size_t(x)) * 3;
            bool differs = idle[i] != pressed[i] || idle[i + 1] != pressed[i + 1] || idle[i + 2] != pressed[i + 2];
            bool in = x >= enter->x && x < enter->x + enter->width && y >= enter->y && y < enter->y + enter->height;
            bool lcd = x >= kLcdLeft && x < kLcdLeft + 480 && y >= kLcdTop && y < kLcdTop + 480;
            if (!lcd) (in ? inside : outside) += differs;
        }
    }
    EXPECT_GT(inside, 0u);
    EXPECT_EQ(outside, 0u);
}

// PNG colour type from the header: 2 RGB, 6 RGBA.
int PngColourType(const std::string& png) { return png.size() > 25 ? u8(png[25]) : -1; }

TEST(HeadlessEndToEnd, ClicksShotsAndPowerOff) {
    tUnitFolder unit;
    ASSERT_TRUE(unit.Ok());
    CheckClickRun(unit, RunScript(unit, kClickScript));

    // The skin shot is transparent exactly where the skin is magenta, so that it looks
    // like the unit; the lcd shot has no alpha.
    EXPECT_EQ(PngColourType(ReadFile(unit.Path("lcd.png"))), 2);
    std::string png = ReadFile(unit.Path("idle.png"));
    EXPECT_EQ(PngColourType(png), 6);
    std::vector<u32> argb;
    int w = 0, h = 0;
    ASSERT_TRUE(DecodePngArgb(reinterpret_cast<const u8*>(png.data()), png.size(), argb, w, h));
    ASSERT_EQ(w, kSkinWidth);
    ASSERT_EQ(h, kSkinHeight);
    tSkinPicture skin;
    ASSERT_TRUE(skin.Load());
    size_t transparent = 0, wrong = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            u32 alpha = argb[size_t(y) * size_t(w) + size_t(x)] >> 24;
            bool outside = skin.IsOutside(x, y);
            wrong += alpha != (outside ? 0u : 255u);
            transparent += alpha == 0;
        }
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_GT(transparent, 0u);
    EXPECT_EQ(argb[0] >> 24, 0u); // a corner
    EXPECT_EQ(argb[size_t(kLcdTop) * kSkinWidth + kLcdLeft] >> 24, 255u);
}

// The unit started with the real Graphics package (no task, no message handler) draws
// its screen, takes a shot of it and quits cleanly.
TEST(HeadlessEndToEnd, RunsOnTheGraphicsPackage) {
    tUnitFolder unit;
    ASSERT_TRUE(unit.Ok());
    tRun run = RunScript(unit, "wait 300\nidle\nshot lcd screen.png\nquit\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("start mode 0"), std::string::npos) << run.output;
    std::vector<u8> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(ReadPngRgbFile(unit.Path("screen.png"), rgb, w, h)) << run.output;
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(rgb.size(), size_t(480) * 480 * 3);
}

TEST(HeadlessEndToEnd, OnTheVirtualClock) {
    tUnitFolder unit;
    ASSERT_TRUE(unit.Ok());
    CheckClickRun(unit, RunScript(unit, kClickScript, {"--virtual-time"}));
}

// The user's first minutes with no page yet: the unit draws its empty screen (not the
// black of an undrawn buffer), arrows and ENTER change nothing, a POWER click leaves it
// running, and POWER held for 2.5 s switches it off before the later steps.
TEST(HeadlessEndToEnd, FirstPageKeysAndPowerHeld) {
    // A model without the built-in scene: the first page's sonar chart stays as it is.
    // Up and Down at full range and Enter leave it alone (Left and Right would stop it).
    const std::string script =
        "wait 300\nidle\nshot lcd first.png\n"
        "click UP\nclick DOWN\nclick ENTER\nwait 300\nidle\n"
        "shot lcd keys.png\n"
        "click POWER\nwait 3000\nidle\nshot lcd after_click.png\n"
        "press POWER\nwait 2500\nrelease POWER\nshot lcd never.png\nquit\n";
    std::vector<std::vector<u8>> runs;
    for (int run = 0; run < 2; ++run) {
        tUnitFolder unit("FF210");
        ASSERT_TRUE(unit.Ok());
        tRun r = RunScript(unit, script, {"--virtual-time"});
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_NE(FindLine(r.output, "power off"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("power off"), r.output.rfind("power off")) << r.output;
        std::vector<u8> first, keys, afterClick;
        int w = 0, h = 0;
        ASSERT_TRUE(ReadPngRgbFile(unit.Path("first.png"), first, w, h));
        ASSERT_EQ(w, 480);
        auto at = [](int x, int y) { return (size_t(y) * 480 + size_t(x)) * 3; };
        // The first page: the sonar chart over the whole screen, its ground (no column
        // yet) white, its depth scale's line black between white near the right edge.
        EXPECT_EQ(first[at(240, 240)], 255);
        bool scaleLine = false;
        for (int x = 380; x < 478 && !scaleLine; ++x)
            scaleLine = first[at(x, 270)] == 0 && first[at(x - 1, 270)] == 255 && first[at(x + 1, 270)] == 255;
        EXPECT_TRUE(scaleLine);
        ASSERT_TRUE(ReadPngRgbFile(unit.Path("keys.png"), keys, w, h));
        ASSERT_TRUE(ReadPngRgbFile(unit.Path("after_click.png"), afterClick, w, h));
        // The keys change nothing on that page.
        EXPECT_EQ(keys, first);
        // A short POWER press opens the power window in the middle; the page stays around it.
        EXPECT_NE(afterClick, first);
        EXPECT_EQ(afterClick[at(0, 0)], first[at(0, 0)]);
        EXPECT_EQ(afterClick[at(479, 479)], first[at(479, 479)]);
        EXPECT_FALSE(std::filesystem::exists(unit.Path("never.png")));
        runs.push_back(first);
    }
    EXPECT_EQ(runs[0], runs[1]);
}

TEST(HeadlessEndToEnd, BadScriptExits2NamingTheLine) {
    tUnitFolder unit;
    ASSERT_TRUE(unit.Ok());
    tRun run = RunScript(unit, "wait 10\n\nclick HOME\nquit\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("s.txt:3: unknown key 'HOME'"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("start mode"), std::string::npos); // nothing was started

    tRun bad = RunScript(unit, "quit\n", {"--no-such-option"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.output.find("unknown option --no-such-option"), std::string::npos) << bad.output;
}

// Started for its window where there is no display (the tests run without DISPLAY and
// WAYLAND_DISPLAY), or where DISPLAY names no X server: one line of ours naming
// --headless, status 2, and nothing started.
TEST(HeadlessEndToEnd, WindowWithoutADisplayExits2WithOneLineNamingHeadless) {
    struct tCase {
        std::vector<std::string> env;
        std::string line;
    };
    const tCase cases[] = {
        {{}, "fishfinder: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); --headless --script FILE runs "
             "the unit without one\n"},
        {{"DISPLAY=:99999"}, ""},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.env.empty() ? "no DISPLAY" : c.env[0]);
        tUnitFolder unit;
        ASSERT_TRUE(unit.Ok());
        tProcess p;
        ASSERT_TRUE(p.Start({unit.Exe()}, c.env, unit.Path("out.txt"), unit.Path("")));
        EXPECT_EQ(p.Wait(30000), 2);
        const std::string out = p.Output();
        if (!c.line.empty()) {
            EXPECT_EQ(out, c.line);
        }
        EXPECT_EQ(out.rfind("fishfinder: no display (", 0), 0u) << out;
        EXPECT_NE(out.find("--headless"), std::string::npos) << out;
        EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line:\n" << out;
        EXPECT_FALSE(std::filesystem::exists(unit.Path("fishfinder.dat"))) << "nothing was started";
    }
}

// A shot the host cannot write ends the run with status 1, naming the script's line, the
// path and the reason; the unit still powers off.
TEST(HeadlessEndToEnd, AShotThatCannotBeWrittenNamesTheLinePathAndReason) {
    const struct {
        const char* path;
        const char* reason;
    } cases[] = {
        {"missing/screen.png", "No such file or directory"},
        {"s.txt/screen.png", "Not a directory"},
        {"folder", "Is a directory"},
        {"fifo", "a FIFO that nobody reads"}, // refused at once, neither waited on nor replaced
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        tUnitFolder unit;
        ASSERT_TRUE(unit.Ok());
        std::filesystem::create_directory(unit.Path("folder"));
        ASSERT_EQ(::mkfifo(unit.Path("fifo").c_str(), 0644), 0);
        const tRun run = RunScript(unit, std::string("idle\n\nshot lcd ") + c.path + "\nshot lcd never.png\nquit\n",
                                   {"--virtual-time"});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(std::string("s.txt:3: cannot write ") + c.path + ": " + c.reason + "\n"),
                  std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find("power off"), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(unit.Path("never.png")));
        EXPECT_TRUE(std::filesystem::is_fifo(unit.Path("fifo")));
    }
}

// --help and -h print the usage on standard output, with every option and script step,
// and exit 0 without starting the unit.
TEST(HeadlessEndToEnd, HelpOnStandardOutput) {
    tUnitFolder unit;
    ASSERT_TRUE(unit.Ok());
    for (const char* help : {"--help", "-h"}) {
        int status = -1;
        std::string out = Shell("cd '" + unit.Path("") + "' && ./fishfinder " + help + " 2>/dev/null", &status);
        EXPECT_EQ(status, 0) << help;
        EXPECT_EQ(out.rfind("usage: fishfinder ", 0), 0u) << out;
        for (const char* word : {"--headless", "--script FILE", "--virtual-time", "--seed N", "--help", "TEST", "LCDTEST",
                                 "TUNINGTEST", "wait MS", "idle", "press|release|click KEY", "WAYPOINT",
                                 "key down|up NAME", "mouse down|move|up|double X Y", "copy", "shot lcd|skin FILE",
                                 "close", "quit", "FISHFINDER_TRACE", "--version"}) {
            EXPECT_NE(out.find(word), std::string::npos) << help << ": no " << word << " in\n" << out;
        }
        std::string errors = Shell("cd '" + unit.Path("") + "' && ./fishfinder " + help + " 2>&1 >/dev/null");
        EXPECT_EQ(errors, "") << help;
    }
    EXPECT_FALSE(access(unit.Path("fishfinder.dat").c_str(), F_OK) == 0); // nothing was started
}

// A word that is no test word is refused with one line naming those that are, before
// anything starts; --version prints the software's version.
TEST(HeadlessEndToEnd, UnknownWordsAreRefusedAndVersionIsPrinted) {
    tUnitFolder unit;
    ASSERT_TRUE(unit.Ok());
    for (const char* word : {"test", "help", "foo", "TEST Lcdtest"}) {
        int status = -1;
        const std::string out =
            Shell("cd '" + unit.Path("") + "' && ./fishfinder " + word + " 2>&1 >/dev/null", &status);
        const std::string last = std::string(word).substr(std::string(word).rfind(' ') + 1);
        EXPECT_EQ(status, 2) << word;
        EXPECT_EQ(out, "fishfinder: unknown word '" + last +
                           "': the words are TEST, LCDTEST and TUNINGTEST, in capitals ('--help' lists the options)\n");
    }
    int status = -1;
    EXPECT_EQ(Shell("cd '" + unit.Path("") + "' && ./fishfinder --version 2>&1", &status),
              "fishfinder 2.6.0 (VarnelOS 1.42.3)\n");
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(access(unit.Path("fishfinder.dat").c_str(), F_OK) == 0); // nothing was started
}

// Standard error tells what the trace alone told before: a name that is no model's
// starts a unit without one, and a COM port that cannot be opened, named with the
// variable that chose its device.
TEST(HeadlessEndToEnd, AnUnknownModelAndAPortThatCannotOpenAreNamedOnStandardError) {
    tUnitFolder unit("Trawler");
    ASSERT_TRUE(unit.Ok());
    WriteFile(unit.Path("s.txt"), "idle\nquit\n");
    tProcess p;
    ASSERT_TRUE(p.Start({unit.Exe(), "--headless", "--script", "s.txt", "--virtual-time"},
                        {"FISHFINDER_COM0=" + unit.Path("no-such-tty")}, unit.Path("out.txt"), unit.Path("")));
    EXPECT_EQ(p.Wait(60000), 0);
    const std::string out = p.Output();
    EXPECT_NE(out.find("Trawler: no model is named \"Trawler\" (or a name it begins with): the unit starts "
                       "without a model, with the defaults (no sonar); the models are Fishfinder, FF210DX, "),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Trawler: COM1 cannot be opened: FISHFINDER_COM0=" + unit.Path("no-such-tty") +
                       ": No such file or directory\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("COM1 cannot"), out.rfind("COM1 cannot")) << "once:\n" << out;
}

TEST(HeadlessEndToEnd, TestWordsAndTheEndOfTheScript) {
    tUnitFolder unit;
    ASSERT_TRUE(unit.Ok());
    tRun run = RunScript(unit, "idle\n", {"LCDTEST"}); // the end of the script acts as quit
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("start mode 2"), std::string::npos) << run.output;
}

TEST(HeadlessEndToEnd, ScreenCopyWithoutADisplayGoesToAFile) {
    tUnitFolder unit;
    ASSERT_TRUE(unit.Ok());
    tRun run = RunScript(unit, "idle\ncopy\nidle\nwait 100\nquit\n");
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<u8> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(ReadPngRgbFile(unit.Path("fishfinderCopy000.png"), rgb, w, h)) << run.output;
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 480);
    EXPECT_NE(run.output.find("Screen copy: "), std::string::npos) << run.output;
}

} // namespace

} // namespace e2e_headless_test
