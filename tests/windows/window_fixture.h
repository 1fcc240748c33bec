// Shared set-up of the window tests: a fresh graphics server with the built-in images, a
// 4-bpp screen canvas that windows draw on, the window layer as at start, a requests
// object that records what windows ask of the GroupManager, and a test window that logs
// the hooks it is called through.
#pragma once

#include "controls/base/control_cast.h"
#include "controls/base/layout_values.h"
#include "graphics/canvas/canvas.h"
#include "graphics/colors/color_ids.h"
#include "graphics/images/image_groups.h"
#include "graphics/images/image_loader.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/server/graphics_server.h"
#include "host/display/screen_buffer.h"
#include "kernel/mutex.h"
#include "windows/window/window.h"
#include "windows/window/window_factory_port.h"
#include "windows/window/window_hooks.h"
#include "windows/window/window_layer.h"
#include "windows/window/window_requests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Records each request as a short line: "flutter", "redraw all", "redraw window 3",
// "close 0/7", "repeat 0/7 key 2 on 200", "open 1/1", "add 1/9 full 0".
class tRecordingRequests : public tWindowRequests {
public:
    void RequestRedraw(u32 scope) override { Add(scope == kRedrawWholeScreen ? "redraw all" : "redraw " + std::to_string(scope)); }
    void RedrawWindow(const tWindowHandleId& handle, u32) override { Add("redraw window " + std::to_string(handle.slot)); }
    void KeyFlutter() override { Add("flutter"); }
    void CloseWindow(const tWindowIdentity& id) override { Add("close " + Id(id)); }
    void SetKeyRepeat(const tWindowIdentity& id, u32 key, u8 enable, u32 periodMs) override {
        Add("repeat " + Id(id) + " key " + std::to_string(key) + (enable ? " on " : " off ") + std::to_string(periodMs));
    }
    void OpenWindow(const tWindowIdentity& id, tWindowParameters*) override { Add("open " + Id(id)); }
    // Keeps the handle, as the posted message does.
    void AddWindow(const tWindowIdentity& id, const tHandle& window, u8 fullScreen) override {
        added.push_back(window);
        Add("add " + Id(id) + " full " + std::to_string(fullScreen));
    }

    static std::string Id(const tWindowIdentity& id) { return std::to_string(id.group) + "/" + std::to_string(id.type); }
    void Add(const std::string& line) { lines.push_back(line); }
    // The lines since the last call, then forgotten.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : lines) n += l == line;
        return n;
    }

    std::vector<std::string> lines;
    std::vector<tHandle> added;
};

// Logs the hooks the base calls: "input 2", "button 1", "commit 0", "extra 3", "open",
// "create", "activated", "group", "destroy", "command 8", "redraw event", "focus changed".
class tTestWindow : public tWindow {
public:
    using tWindow::tWindow;

    void OnInputResult(i32 index) override { Log("input " + std::to_string(index)); }
    void OnButtonPressed(i32 index) override { Log("button " + std::to_string(index)); }
    void OnCommit(i32 index) override { Log("commit " + std::to_string(index)); }
    void OnExtraKey0(u8 p) override { Extra(0, p); }
    void OnExtraKey1(u8 p) override { Extra(1, p); }
    void OnExtraKey2(u8 p) override { Extra(2, p); }
    void OnExtraKey3(u8 p) override { Extra(3, p); }
    void CreateControls() override {
        Log("create");
        if (build) build(*this);
    }
    void OnOpen() override { Log("open"); }
    void OnActivated() override {
        Log("activated");
        tWindow::OnActivated();
    }
    void OnGroupEvent() override { Log("group"); }
    void OnDestroy() override { Log("destroy"); }
    void OnCommand(u32 id, u32) override { Log("command " + std::to_string(id)); }
    void OnRedrawEvent() override { Log("redraw event"); }
    void OnFocusChanged() override { Log("focus changed"); }
    void OpenContextMenu() override { Log("context menu"); }
    void OnZoomInKey(u8 p) override {
        Log(std::string("zoom in ") + (p ? "1" : "0"));
        tWindow::OnZoomInKey(p);
    }
    void OnZoomOutKey(u8 p) override {
        Log(std::string("zoom out ") + (p ? "1" : "0"));
        tWindow::OnZoomOutKey(p);
    }

    // The key-event pair of a window key.
    void Press(u32 key) { HandleEvent(KeyPressEvent(key), 0, 0); }
    void Release(u32 key) { HandleEvent(KeyReleaseEvent(key), 0, 0); }
    void Click(u32 key) {
        Press(key);
        Release(key);
    }

    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }

    std::vector<std::string> log;
    void (*build)(tTestWindow&) = nullptr;

private:
    void Log(const std::string& line) { log.push_back(line); }
    void Extra(int n, u8 p) {
        Log("extra " + std::to_string(n));
        tWindow::OnExtraKey0(p);
    }
};

class WindowTest : public ::testing::Test {
protected:
    static constexpr i16 kScreenWidth = 240;
    static constexpr i16 kScreenHeight = 160;

    void SetUp() override {
        GraphicsServer().Reset();
        CreateScreenBuffer();
        ResetControlLayoutValues();
        ResetWindowLayerForTests();
        ClearAllImageGroups();
        ASSERT_EQ(LoadBuiltInImages(), 0u);
        InstallImageRendering();
        ASSERT_TRUE(MakeScreen(kScreenWidth, kScreenHeight));
        SetWindowRequests(&requests);
        ownerLock = new tMutex;
        ASSERT_NE(ownerLock, nullptr);
    }

    void TearDown() override {
        window.Reset();
        requests.added.clear();
        delete ownerLock;
        ownerLock = nullptr;
        screen.Release();
        canvas = nullptr;
        GraphicsServer().SetSchemeChangedHook(nullptr);
        ClearAllImageGroups();
        ResetWindowLayerForTests();
        ResetControlLayoutValues();
    }

    bool MakeScreen(i16 w, i16 h) {
        const tCanvasSize size{w, h};
        const u32 mask = 0;
        const i32 kind = 0;
        const u8 bpp8 = 0;
        if (tInterfaceGraphics().CreateCanvas(&size, &mask, &kind, &bpp8, &screen) != 0) return false;
        canvas = CanvasOfHandle(screen);
        if (!canvas) return false;
        canvas->SetEnabled(1);
        return true;
    }

    // A test window at (x, y) of w x h on the screen canvas, kept in `window`.
    tTestWindow& Open(tWindowIdentity id, i32 x, i32 y, i32 w, i32 h, void (*build)(tTestWindow&) = nullptr,
                      u8 centre = 0) {
        tTestWindow* made = new tTestWindow(id, u32(x) | u32(y) << 16, u32(w) | u32(h) << 16, centre, 0, ownerLock,
                                            screen, nullptr, 0);
        window.Assign(made);
        made->build = build;
        return *made;
    }

    tTestWindow& Win() const { return *static_cast<tTestWindow*>(window.Get()); }

    static u8 Grey(u32 colorId) { return GraphicsServer().GreyOfColorId(colorId); }
    u8 Pixel(i32 x, i32 y) const { return canvas ? canvas->GetPixel(x, y) : u8(0); }

    tRecordingRequests requests;
    tMutex* ownerLock = nullptr;
    tResourceHandle screen;
    tCanvas* canvas = nullptr;
    tWindowRef window;
};
