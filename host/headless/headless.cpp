#include "host/headless/headless.h"

#include "host/display/clipboard.h"
#include "host/startup/exit_flag.h"
#include "host/files/fd_io.h"
#include "host/frontend/front_end_core.h"
#include "host/frontend/pc_keys.h"
#include "host/frontend/skin_picture.h"
#include "host/display/png_writer.h"
#include "host/display/screen_buffer.h"
#include "kernel/idle.h"
#include "kernel/kernel_lock.h"
#include "kernel/scheduler.h"
#include "kernel/trace.h"
#include "kernel/virtual_clock.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr u32 kQuitTimeoutMs = 20000;
constexpr u32 kClickHoldMs = 100;

class tHeadlessDriver {
public:
    tHeadlessDriver(const std::string& scriptPath, bool virtualTime)
        : core_(0, 0, false), scriptPath_(scriptPath), virtualTime_(virtualTime) {}

    int Run(const std::vector<tScriptStep>& steps) {
        for (const tScriptStep& step : steps) {
            if (ExitRequested()) break; // the unit powered off by itself (the power key)
            if (step.kind == tStepKind::kQuit) return Quit();
            if (!Do(step)) {
                // A failed step (a screenshot that could not be written) still powers off.
                Quit();
                return 1;
            }
        }
        return Quit();
    }

private:
    // Lets time pass: real time, or on the virtual clock 5 ms passes each after idle.
    void Wait(u32 ms) {
        if (virtualTime_) {
            if (!AdvanceVirtualTime(ms)) DbgPrintf("Headless: the system did not become idle during 'wait'");
            return;
        }
        WaitForExit(ms); // a power-off ends the wait early
    }

    void Idle() {
        if (virtualTime_) {
            if (!RunUntilIdle()) DbgPrintf("Headless: the system did not become idle");
            return;
        }
        // Real time: idle once the Idle task has run three times in a row, 10 ms apart.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int seen = 0;
        TakeIdleReached();
        while (seen < 3 && std::chrono::steady_clock::now() < until && !ExitRequested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kIdleSleepMs + 10));
            seen = TakeIdleReached() ? seen + 1 : 0;
        }
    }

    // A key with a picture is pressed with the mouse at its centre; the two keys without
    // one (EXIT, WAYPOINT) can only be pressed with their PC keys.
    void Press(int row, bool down) {
        const tSkinKeyRow& r = kSkinKeys[row];
        if (r.bitmapUp != 0) {
            int x = r.x + r.width / 2, y = r.y + r.height / 2;
            if (down) {
                core_.MouseDown(x, y);
            } else {
                core_.MouseUp(x, y);
            }
            return;
        }
        for (int k = 0; k < PcKeyCount(); ++k) {
            if (PcKeyAt(k).virtualKey != r.pcKey1) continue;
            if (down) {
                core_.PcKeyDown(k);
            } else {
                core_.PcKeyUp(k);
            }
            return;
        }
    }

    // The skin pictures, decoded at the first skin shot: a run that takes none (most
    // journeys) does not wait for them.
    bool SkinLoaded() {
        if (!skinTried_) {
            skinTried_ = true;
            skinLoaded_ = skin_.Load();
        }
        return skinLoaded_;
    }

    // The screen as RGB, or the whole skin as RGBA with its outside transparent. The
    // picture and its PNG are made in buffers kept from shot to shot.
    bool Shot(const tScriptStep& step, bool wholeSkin) {
        tLcdPicture lcd;
        ReadLcdFrame(lcd);
        std::string error;
        bool ok;
        if (wholeSkin) {
            bool pressed[kSkinKeyCount];
            for (int k = 0; k < kSkinKeyCount; ++k) pressed[k] = core_.KeyPressed(k);
            skin_.ComposeRgba(pressed, lcd, pixels_);
            ok = WritePngRgbaFile(step.text, pixels_.data(), kSkinWidth, kSkinHeight, kSkinWidth * 4, &error,
                                  tPngSpeed::kFast, &png_);
        } else {
            pixels_.resize(size_t(kLcdWidth) * kLcdHeight * 3);
            ComposeLcdRgb(lcd.pixels, lcd.palette, pixels_.data(), kLcdWidth * 3);
            ok = WritePngRgbFile(step.text, pixels_.data(), kLcdWidth, kLcdHeight, kLcdWidth * 3, &error,
                                 tPngSpeed::kFast, &png_);
        }
        if (!ok) {
            StepFailed(step, "cannot write " + step.text + ": " + error);
            return false;
        }
        return true;
    }

    // Named as a bad script's line is (a script read from standard input is "-").
    void StepFailed(const tScriptStep& step, const std::string& problem) const {
        std::fprintf(stderr, "%s:%d: %s\n", scriptPath_.c_str(), step.line, problem.c_str());
    }

    bool Do(const tScriptStep& step) {
        switch (step.kind) {
        case tStepKind::kWait: Wait(u32(step.a)); break;
        case tStepKind::kIdle: Idle(); break;
        case tStepKind::kPress: Press(step.a, true); break;
        case tStepKind::kRelease: Press(step.a, false); break;
        case tStepKind::kClick:
            Press(step.a, true);
            Wait(kClickHoldMs);
            Press(step.a, false);
            break;
        case tStepKind::kKeyDown: core_.PcKeyDown(step.a); break;
        case tStepKind::kKeyUp: core_.PcKeyUp(step.a); break;
        case tStepKind::kMouseDown: core_.MouseDown(step.a, step.b); break;
        case tStepKind::kMouseMove: core_.MouseMove(step.a, step.b); break;
        case tStepKind::kMouseUp: core_.MouseUp(step.a, step.b); break;
        case tStepKind::kMouseDouble:
            core_.MouseDown(step.a, step.b, 1);
            core_.MouseUp(step.a, step.b);
            core_.MouseDown(step.a, step.b, 2);
            core_.MouseUp(step.a, step.b);
            break;
        case tStepKind::kCopy: core_.Command(kCommandScreenCopy); break;
        case tStepKind::kShotLcd: return Shot(step, false);
        case tStepKind::kShotSkin:
            if (!SkinLoaded()) {
                StepFailed(step, "the skin pictures are missing");
                return false;
            }
            return Shot(step, true);
        case tStepKind::kClose: core_.RequestShutDown(); break;
        case tStepKind::kQuit: break;
        }
        return true;
    }

    // The close box, then up to 20 s for the power-off.
    int Quit() {
        if (!ExitRequested()) core_.RequestShutDown();
        bool off = false;
        if (virtualTime_) {
            for (u32 waited = 0; waited < kQuitTimeoutMs && !(off = ExitRequested()); waited += 100) {
                AdvanceVirtualTime(100);
            }
            off = off || ExitRequested();
        } else {
            off = WaitForExit(kQuitTimeoutMs);
        }
        WaitClipboardIdle();
        if (!off) {
            std::fprintf(stderr, "The unit did not power off within 20 s\n");
            return 1;
        }
        return 0;
    }

    tFrontEndCore core_;
    tSkinPicture skin_;
    bool skinTried_ = false, skinLoaded_ = false;
    std::vector<u8> pixels_, png_;
    std::string scriptPath_;
    bool virtualTime_;
};

} // namespace

bool LoadHeadlessScript(const std::string& path, std::vector<tScriptStep>& steps, std::string& error) {
    std::string text;
    bool ok;
    if (path == "-") {
        ok = ReadToEnd(0, text);
    } else {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ok = fd >= 0 && ReadToEnd(fd, text);
        int saved = errno;
        if (fd >= 0) ::close(fd);
        errno = saved;
    }
    if (!ok) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    return ParseScript(text, path, steps, error);
}

int RunHeadless(const std::vector<tScriptStep>& steps, const std::string& scriptPath, bool virtualTime) {
    tHeadlessDriver driver(scriptPath, virtualTime);
    return driver.Run(steps);
}
