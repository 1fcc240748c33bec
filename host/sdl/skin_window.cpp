#include "host/sdl/skin_window.h"

#include "host/sdl/sdl_audio.h"

#include "host/startup/executable_name.h"
#include "host/startup/exit_flag.h"
#include "host/frontend/front_end_core.h"
#include "host/frontend/pc_keys.h"
#include "host/frontend/shape_rects.h"
#include "host/frontend/skin_assets.h"
#include "host/frontend/skin_picture.h"
#include "host/frontend/window_placement.h"
#include "host/display/png_writer.h"
#include "host/display/screen_buffer.h"
#include "host/sdl/x11_shape.h"
#include "kernel/trace.h"

#include <SDL.h>
#include <SDL_shape.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Task threads never call SDL. A flush or the exit flag only signals this relay, a host
// thread of ours, which posts one wake event into the window's queue at a time.
class tWakeRelay {
public:
    void Start(Uint32 eventType) {
        eventType_ = eventType;
        thread_ = std::thread([this] { Run(); });
    }
    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        cv_.notify_one();
        if (thread_.joinable()) thread_.join();
    }
    void Wake() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            pending_ = true;
        }
        cv_.notify_one();
    }
    // The window took the wake event: the next change may post another.
    void Consumed() { outstanding_.store(false, std::memory_order_release); }

private:
    void Run() {
        pthread_setname_np(pthread_self(), "WindowWake");
        std::unique_lock<std::mutex> lock(mutex_);
        while (true) {
            cv_.wait(lock, [this] { return pending_ || stop_; });
            if (stop_) return;
            pending_ = false;
            if (outstanding_.exchange(true, std::memory_order_acq_rel)) continue;
            lock.unlock();
            SDL_Event event;
            std::memset(&event, 0, sizeof event);
            event.type = eventType_;
            if (SDL_PushEvent(&event) != 1) outstanding_.store(false);
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable cv_;
    bool pending_ = false;
    bool stop_ = false;
    std::atomic<bool> outstanding_{false};
    Uint32 eventType_ = 0;
    std::thread thread_;
};

tWakeRelay gRelay;
void WakeWindow() { gRelay.Wake(); }

class tSkinWindow {
public:
    tSkinWindow(int x, int y, bool stretch) : core_(x, y, stretch) {}
    ~tSkinWindow() { DestroyWindow(); }

    bool Open() {
        if (!skin_.Load()) DbgPrintf("Skin pictures missing: the window shows the screen only");
        return CreateWindow();
    }

    void Run(Uint32 wakeEvent) {
        wakeEvent_ = wakeEvent;
        while (!ExitRequested()) {
            Render();
            SDL_Event event;
            // Blocks until something happens; the relay wakes it for flushes and the exit.
            if (!SDL_WaitEventTimeout(&event, 1000)) continue;
            Handle(event);
            while (!ExitRequested() && SDL_PollEvent(&event)) Handle(event);
            if (core_.Stretch() != stretch_) SwitchMode();
        }
    }

    // Where the window is now: moves the window system made just before the end are
    // read from its queue first.
    void TakeFinalPosition(int& x, int& y) {
        if (window_) {
            SDL_PumpEvents();
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_MOVED && !core_.Dragging()) {
                    core_.SetWindowPosition(event.window.data1, event.window.data2);
                }
            }
        }
        x = core_.WindowX();
        y = core_.WindowY();
    }

private:
    std::string Title() const {
        std::string base = GetExeFileName();
        return base + (stretch_ ? " Emulator" : " Emulator (Hold down power key to exit)");
    }

    // How the skin window gets its shape: the X SHAPE extension on X11 (SDL's shaped
    // window holds no shape there), SDL's shaped window elsewhere, or none (a plain
    // rectangle showing the outside).
    enum class tShapeRoute { kNone, kX11, kSdl };

    // What the shape depends on besides the skin: the popups that may reach into the
    // outside, and the stretched window's size.
    struct tShapeState {
        bool menu = false;
        int menuX = 0, menuY = 0;
        bool help = false;
        int width = kSkinWidth, height = kSkinHeight;
        bool operator==(const tShapeState&) const = default;
    };
    tShapeState CurrentShapeState() const {
        tShapeState state{core_.MenuOpen(), core_.MenuX(), core_.MenuY(), core_.HelpVisible()};
        if (stretch_ && window_) SDL_GetWindowSize(window_, &state.width, &state.height);
        return state;
    }

    static bool OnX11() {
        const char* driver = SDL_GetCurrentVideoDriver();
        return driver && std::strcmp(driver, "x11") == 0;
    }

    bool CreateWindow() {
        stretch_ = core_.Stretch();
        route_ = tShapeRoute::kNone;
        std::string title = Title();
        if (stretch_) {
            window_ = SDL_CreateWindow(title.c_str(), core_.WindowX(), core_.WindowY(), kSkinWidth, kSkinHeight,
                                       SDL_WINDOW_RESIZABLE);
        } else if (!OnX11()) {
            window_ = SDL_CreateShapedWindow(title.c_str(), unsigned(core_.WindowX()), unsigned(core_.WindowY()),
                                             kSkinWidth, kSkinHeight, SDL_WINDOW_BORDERLESS);
            if (!window_) DbgPrintf("Shaped windows not available: %s", SDL_GetError());
            if (window_ && ApplySdlShape()) {
                route_ = tShapeRoute::kSdl;
            } else if (window_) {
                DbgPrintf("The window cannot take the skin's shape: %s", SDL_GetError());
                SDL_DestroyWindow(window_);
                window_ = nullptr;
            }
        }
        if (!window_ && !stretch_) {
            // On X11 the shape is set once the window can be drawn into (below).
            window_ = SDL_CreateWindow(title.c_str(), core_.WindowX(), core_.WindowY(), kSkinWidth, kSkinHeight,
                                       SDL_WINDOW_BORDERLESS);
        }
        if (!window_) {
            DbgPrintf("Cannot open the window: %s", SDL_GetError());
            return false;
        }
        SDL_SetWindowPosition(window_, core_.WindowX(), core_.WindowY());
        SetIcon();
        // The skin is drawn 1:1, which the software renderer does well; an OpenGL renderer
        // would make the window anew and lose its shape. The stretched window scales.
        if (stretch_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (renderer_) {
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         kSkinWidth, kSkinHeight);
        }
        if (!renderer_ || !texture_) {
            DbgPrintf("Cannot draw into the window: %s", SDL_GetError());
            return false;
        }
        // The stretched window is shaped too (to the skin scaled to its size), so that the
        // desktop shows around the unit as around the skin window.
        if (route_ == tShapeRoute::kNone && OnX11()) {
            shapeState_ = CurrentShapeState();
            tX11ShapeResult result = SetX11WindowShape(window_, SkinShapeRects());
            if (result == tX11ShapeResult::kShaped) {
                route_ = tShapeRoute::kX11;
            } else {
                DbgPrintf("The window cannot take the skin's shape: %s",
                          result == tX11ShapeResult::kNotX11 ? "not an X11 window" : "the X server refused it");
            }
        }
        DbgPrintf("Window at %d,%d: %s%s", core_.WindowX(), core_.WindowY(), stretch_ ? "stretched" : "",
                  stretch_ ? (route_ != tShapeRoute::kNone ? ", shaped" : "")
                           : route_ != tShapeRoute::kNone ? "shaped skin" : "plain skin");
        SDL_ShowWindow(window_);
        if (route_ == tShapeRoute::kSdl) {
            // SDL's shaped window starts off screen; move it only once it is shown, and
            // through a different position so that the window system sees a real move.
            SDL_SetWindowPosition(window_, core_.WindowX() + 1, core_.WindowY());
            SDL_SetWindowPosition(window_, core_.WindowX(), core_.WindowY());
        }
        SDL_RaiseWindow(window_);
        fullRedraw_ = true;
        return true;
    }

    void DestroyWindow() {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        texture_ = nullptr;
        renderer_ = nullptr;
        window_ = nullptr;
    }

    // The skin's shape with its popups; the stretched window's scaled to its size (a
    // window pixel is shown when the skin pixel ToSkin maps it to is).
    std::vector<tShapeRect> SkinShapeRects() {
        skin_.ShapeMask(core_, shapeMask_);
        if (!stretch_) return ShapeRectangles(shapeMask_.data(), kSkinWidth, kSkinHeight);
        int w = kSkinWidth, h = kSkinHeight;
        SDL_GetWindowSize(window_, &w, &h);
        std::vector<u8> scaled;
        ScaleShapeMask(shapeMask_.data(), kSkinWidth, kSkinHeight, w, h, scaled);
        return ShapeRectangles(scaled.data(), w, h);
    }

    // The stretched window may have no shape (not on X11): its outside is drawn black, and
    // black is what scaling blends into the skin's edge, rather than the skin's key colour.
    void BlackenOutside(u32* pixels, int pitch) {
        skin_.ShapeMask(core_, shapeMask_);
        for (int y = 0; y < kSkinHeight; ++y) {
            u32* row = pixels + ptrdiff_t(y) * pitch;
            const u8* shown = &shapeMask_[size_t(y) * kSkinWidth];
            for (int x = 0; x < kSkinWidth; ++x)
                if (!shown[x]) row[x] = 0xFF000000u;
        }
    }

    bool ApplySdlShape() {
        shapeState_ = CurrentShapeState();
        skin_.ShapeMask(core_, shapeMask_);
        SDL_Surface* mask = SDL_CreateRGBSurfaceWithFormat(0, kSkinWidth, kSkinHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!mask) return false;
        for (int y = 0; y < kSkinHeight; ++y) {
            u32* row = reinterpret_cast<u32*>(static_cast<u8*>(mask->pixels) + ptrdiff_t(y) * mask->pitch);
            const u8* shown = &shapeMask_[size_t(y) * kSkinWidth];
            for (int x = 0; x < kSkinWidth; ++x) row[x] = shown[x] ? 0xFF000000u : 0xFFFF00FFu;
        }
        SDL_WindowShapeMode mode;
        mode.mode = ShapeModeColorKey;
        mode.parameters.colorKey = SDL_Color{255, 0, 255, 255};
        bool ok = SDL_SetWindowShape(window_, mask, &mode) == 0;
        SDL_FreeSurface(mask);
        return ok;
    }

    // A popup opened or closed: the shape takes it in or gives its area back.
    void FollowShape() {
        if (route_ == tShapeRoute::kNone || CurrentShapeState() == shapeState_) return;
        shapeState_ = CurrentShapeState();
        bool ok = route_ == tShapeRoute::kX11 ? SetX11WindowShape(window_, SkinShapeRects()) == tX11ShapeResult::kShaped
                                              : ApplySdlShape();
        if (!ok) DbgPrintf("The window's shape could not follow the skin");
    }

    void SetIcon() {
        tEmbeddedFile icon = IconPng();
        std::vector<u32> argb;
        int w = 0, h = 0;
        if (!icon.data || !DecodePngArgb(icon.data, icon.size, argb, w, h)) return;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return;
        SDL_SetWindowIcon(window_, s);
        SDL_FreeSurface(s);
    }

    void SwitchMode() {
        // Shaped and plain windows cannot turn into each other: make the window anew.
        DestroyWindow();
        if (!CreateWindow()) RequestExitAfterFailure();
    }

    void RequestExitAfterFailure() {
        // Without a window the user cannot reach the unit any more: power it off.
        core_.RequestShutDown();
    }

    // Window pixels to skin coordinates (the stretched window scales the skin).
    void ToSkin(int x, int y, int& sx, int& sy) const {
        if (!stretch_) {
            sx = x, sy = y;
            return;
        }
        int w = 1, h = 1;
        SDL_GetWindowSize(window_, &w, &h);
        sx = int(i64(x) * kSkinWidth / (w > 0 ? w : 1));
        sy = int(i64(y) * kSkinHeight / (h > 0 ? h : 1));
    }

    // While the core drags the window, positions come from the desktop, so that the
    // moving window does not shift the pointer under the drag.
    void PointerForCore(int x, int y, int& sx, int& sy) const {
        if (core_.Dragging()) {
            int gx = 0, gy = 0;
            SDL_GetGlobalMouseState(&gx, &gy);
            sx = gx - core_.WindowX();
            sy = gy - core_.WindowY();
            return;
        }
        ToSkin(x, y, sx, sy);
    }

    void FollowDrag() {
        if (core_.WindowX() != placedX_ || core_.WindowY() != placedY_) {
            placedX_ = core_.WindowX();
            placedY_ = core_.WindowY();
            SDL_SetWindowPosition(window_, placedX_, placedY_);
        }
    }

    void Handle(const SDL_Event& e) {
        int sx = 0, sy = 0;
        switch (e.type) {
        case SDL_QUIT:
            core_.RequestShutDown();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_RIGHT) {
                SDL_CaptureMouse(SDL_FALSE);
                ToSkin(e.button.x, e.button.y, sx, sy);
                core_.OpenMenu(sx, sy);
            } else if (e.button.button == SDL_BUTTON_LEFT) {
                SDL_CaptureMouse(SDL_TRUE);
                placedX_ = core_.WindowX(), placedY_ = core_.WindowY();
                ToSkin(e.button.x, e.button.y, sx, sy);
                core_.MouseDown(sx, sy, e.button.clicks);
                if (core_.Dragging()) {
                    // The drag starts from the desktop position of the press.
                    core_.MouseUp(sx, sy);
                    int gx = 0, gy = 0;
                    SDL_GetGlobalMouseState(&gx, &gy);
                    core_.MouseDown(gx - core_.WindowX(), gy - core_.WindowY(), 1);
                }
            }
            break;
        case SDL_MOUSEMOTION:
            PointerForCore(e.motion.x, e.motion.y, sx, sy);
            core_.MouseMove(sx, sy);
            FollowDrag();
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            PointerForCore(e.button.x, e.button.y, sx, sy);
            core_.MouseUp(sx, sy);
            FollowDrag();
            SDL_CaptureMouse(SDL_FALSE);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int key = FindPcKey(SDL_GetKeyName(e.key.keysym.sym));
            if (key < 0) break;
            if (e.type == SDL_KEYDOWN) {
                core_.PcKeyDown(key, e.key.repeat != 0);
            } else {
                core_.PcKeyUp(key);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            HandleWindowEvent(e.window);
            break;
        default:
            if (e.type == wakeEvent_) gRelay.Consumed();
            break;
        }
    }

    void HandleWindowEvent(const SDL_WindowEvent& w) {
        switch (w.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            core_.FocusLost();
            SDL_CaptureMouse(SDL_FALSE);
            break;
        case SDL_WINDOWEVENT_MOVED:
            if (!core_.Dragging()) core_.SetWindowPosition(w.data1, w.data2);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            fullRedraw_ = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (stretch_) {
                int width = 0, height = 0;
                KeepSkinAspect(lastWidth_, w.data1, w.data2, width, height);
                lastWidth_ = width;
                if (width != w.data1 || height != w.data2) SDL_SetWindowSize(window_, width, height);
            }
            fullRedraw_ = true;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            core_.RequestShutDown(); // the unit powers off; its exit flag ends the loop
            break;
        default:
            break;
        }
    }

    // Presents only when something changed: a key picture, the mode, or the unit's screen.
    void Render() {
        if (!window_ || !texture_) return;
        u64 lcdCount = LcdChangeCount();
        u64 coreCount = core_.ChangeCount();
        bool keysChanged = coreCount != lastCore_;
        if (!fullRedraw_ && !keysChanged && lcdCount == lastLcd_) return;
        lastLcd_ = ReadLcdFrame(lcd_);
        lastCore_ = coreCount;
        void* pixels = nullptr;
        int pitch = 0;
        bool popup = core_.MenuOpen() || core_.HelpVisible();
        if (fullRedraw_ || keysChanged || popup) {
            bool pressed[kSkinKeyCount];
            for (int k = 0; k < kSkinKeyCount; ++k) pressed[k] = core_.KeyPressed(k);
            if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
            skin_.Compose(pressed, lcd_, static_cast<u32*>(pixels), pitch / 4);
            skin_.ComposeOverlays(core_, static_cast<u32*>(pixels), pitch / 4);
            if (stretch_) BlackenOutside(static_cast<u32*>(pixels), pitch / 4);
        } else {
            // Only the screen changed: write just its opening.
            SDL_Rect r = {kLcdLeft, kLcdTop, kLcdWidth, kLcdHeight};
            if (SDL_LockTexture(texture_, &r, &pixels, &pitch) != 0) return;
            ComposeLcdArgb(lcd_.pixels, lcd_.palette, static_cast<u32*>(pixels), pitch / 4);
        }
        SDL_UnlockTexture(texture_);
        fullRedraw_ = false;
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        FollowShape();
    }

    tFrontEndCore core_;
    tSkinPicture skin_;
    tLcdPicture lcd_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool stretch_ = false;
    tShapeRoute route_ = tShapeRoute::kNone;
    tShapeState shapeState_;
    std::vector<u8> shapeMask_;
    bool fullRedraw_ = true;
    u64 lastLcd_ = ~0ull, lastCore_ = ~0ull;
    int lastWidth_ = kSkinWidth;
    int placedX_ = 0, placedY_ = 0;
    Uint32 wakeEvent_ = 0;
};

void DisplayAreas(std::vector<tScreenArea>& usable, std::vector<tScreenArea>& screens) {
    int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayBounds(i, &r) == 0) screens.push_back({r.x, r.y, r.w, r.h});
        if (SDL_GetDisplayUsableBounds(i, &r) == 0) usable.push_back({r.x, r.y, r.w, r.h});
    }
}

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

} // namespace

bool StartWindowSystem(std::string& why) {
    const std::string headless = "; --headless --script FILE runs the unit without one";
    // SDL would try every driver it has, and libwayland prints its own complaint when
    // there is no compositor: only the window systems the environment names are tried,
    // unless the user chose SDL's driver.
    const bool x11 = IsSet("DISPLAY"), wayland = IsSet("WAYLAND_DISPLAY");
    if (!IsSet("SDL_VIDEODRIVER")) {
        if (!x11 && !wayland) {
            why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)" + headless;
            return false;
        }
        if (x11 != wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 ? "x11" : "wayland");
    }
    // SIGINT and SIGTERM are ours (startup_signals); the last window closing is a
    // shut-down request, not a quit.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        why = std::string("no display (") + SDL_GetError() + ")" + headless;
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) {
        // A window nobody can see would leave the unit running unreachable.
        why = std::string("no display (SDL's ") + (driver ? driver : "unknown") + " video driver)" + headless;
        SDL_Quit();
        return false;
    }
    return true;
}

int RunSkinWindow() {
    const char* driver = SDL_GetCurrentVideoDriver();
    DbgPrintf("Window system: %s", driver);
    if (driver && std::strcmp(driver, "x11") == 0) LogX11ErrorsInsteadOfExiting();
    OpenWaveDevice(); // without it the unit runs silently
    std::string ini = ExeSiblingPath(".ini");
    std::optional<int> x, y;
    ReadWindowPosition(ini, x, y);
    std::vector<tScreenArea> usable, screens;
    DisplayAreas(usable, screens);
    tWindowPosition at = ChooseWindowPosition(x, y, usable, screens, kSkinWidth, kSkinHeight);
    bool stretch = std::strstr(GetExeFileName(), "Stretch") != nullptr;

    Uint32 wakeEvent = SDL_RegisterEvents(1);
    gRelay.Start(wakeEvent);
    SetLcdChangedHook(&WakeWindow);
    SetExitHook(&WakeWindow);

    int status = 0;
    {
        tSkinWindow window(at.x, at.y, stretch);
        if (window.Open()) {
            window.Run(wakeEvent);
            int x = 0, y = 0;
            window.TakeFinalPosition(x, y);
            if (!WriteWindowPosition(ini, x, y)) {
                DbgPrintf("Cannot write the window position to %s", ini.c_str());
            }
        } else {
            status = 1;
        }
    }
    SetLcdChangedHook(nullptr);
    SetExitHook(nullptr);
    gRelay.Stop();
    CloseWaveDevice();
    SDL_Quit();
    return status;
}
