// Test windows for programs that drive a whole booted unit (benchmarks, fuzz targets):
// a window factory that makes a small window with a few controls for the identities of
// groups 0 (panes, at their layout item's place) and 1 (overlaid, 100 x 60 at 100, 100),
// and a page of two such panes written to the layout store. Every key operation a test
// window is handed is counted, with the host time of the last one.
//
// Install the factory once the unit runs (its GroupManager holds the screen and the owner
// lock) and take it away before the unit is shut down.
#pragma once

#include "tests/support/numbering_window_factory.h"
#include "controls/buttons/button.h"
#include "controls/buttons/check_box.h"
#include "controls/slider/slider.h"
#include "controls/text_edit/text_edit.h"
#include "kernel/resource_object.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/layout_item_parameters.h"
#include "windows/window/window.h"
#include "windows/window/window_factory_port.h"

#include <atomic>
#include <chrono>

// What the test windows were handed, written on the GroupManager task and read by the
// driving thread once the unit is idle.
struct tTestKeyOperations {
    std::atomic<u32> count{0};
    // steady_clock nanoseconds of the last key operation.
    std::atomic<i64> lastNs{0};
};

inline tTestKeyOperations& TestKeyOperations() {
    static tTestKeyOperations seen;
    return seen;
}

// A push button, a check box and a slider in a column, up and down moving between them,
// the button focused.
class tUnitTestWindow : public tWindow {
public:
    tUnitTestWindow(const tWindowIdentity& identity, u32 position, u32 size, tWindowFactoryPort* factory)
        : tWindow(identity, position, size, 0, 0, GroupManager().OwnerLock(), GroupManager().Screen(), factory, 0) {}

    void CreateControls() override {
        tGraphicStream* stream = Stream();
        if (!stream) return;
        const i16 left = i16(x + 4), top = i16(y + 4);
        const u16 width = u16(w > 16 ? w - 8 : 8);
        AddControl(new tButton({left, top}, {width, 14}, *stream));
        AddControl(new tCheckBox({left, i16(top + 18)}, {width, 14}, *stream));
        AddControl(new tSlider({left, i16(top + 36)}, {width, 14}, *stream, 0, 0));
        const u16 n = ControlCount();
        for (u16 i = 0; i < n; ++i)
            SetRectEntry(i, i > 0 ? u16(i - 1) : kNoNeighbour, i + 1 < n ? u16(i + 1) : kNoNeighbour, kNoNeighbour,
                         kNoNeighbour);
        SetFocusedControl(n > 0 ? 0 : -1);
    }

    void OnUpKey(u8 p) override {
        Seen();
        tWindow::OnUpKey(p);
    }
    void OnDownKey(u8 p) override {
        Seen();
        tWindow::OnDownKey(p);
    }
    void OnLeftKey(u8 p) override {
        Seen();
        tWindow::OnLeftKey(p);
    }
    void OnRightKey(u8 p) override {
        Seen();
        tWindow::OnRightKey(p);
    }
    void OnEnterKey(u8 p) override {
        Seen();
        tWindow::OnEnterKey(p);
    }
    void OnExitKey(u8 p) override {
        Seen();
        tWindow::OnExitKey(p);
    }
    void OnPagesKey(u8 p) override {
        Seen();
        tWindow::OnPagesKey(p);
    }
    void OnMenuKey(u8 p) override {
        Seen();
        tWindow::OnMenuKey(p);
    }
    void OnZoomOutKey(u8 p) override {
        Seen();
        tWindow::OnZoomOutKey(p);
    }
    void OnZoomInKey(u8 p) override {
        Seen();
        tWindow::OnZoomInKey(p);
    }
    void OnAuxKey(u8 p) override {
        Seen();
        tWindow::OnAuxKey(p);
    }
    void OnWaypointKey(u8 p) override {
        Seen();
        tWindow::OnWaypointKey(p);
    }
    void OnPowerKey(u8) override { Seen(); }

private:
    static void Seen() {
        tTestKeyOperations& seen = TestKeyOperations();
        seen.lastNs.store(std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count(),
                          std::memory_order_relaxed);
        seen.count.fetch_add(1, std::memory_order_release);
    }
};

class tUnitTestWindowFactory : public tNumberingWindowFactory {
public:
    u32 CreateWindow(const tWindowIdentity& id, tWindowParameters* parameters, tHandle& window) override {
        if (id.group > 1) return kWindowNoClass;
        u32 position = 100u | 100u << 16, size = 100u | 60u << 16;
        if (auto* item = ParametersOf<tLayoutItemParameters>(parameters); item && id.group == 0) {
            position = u32(item->x) | u32(item->y) << 16;
            size = u32(item->w) | u32(item->h) << 16;
        }
        return HandOver(new tUnitTestWindow(id, position, size, this), window);
    }
};

// The page the test programs open: group kUnitTestGroup, page 0, panes (0, 10) on the
// left and (0, 11) on the right half of the screen, the left one focused. Runs on a task
// (the layout store takes its locks); false when the store refused it.
inline constexpr u32 kUnitTestGroup = 5;
inline constexpr tWindowIdentity kUnitTestPanes[2] = {{0, 10}, {0, 11}};

inline bool StoreUnitTestPage() {
    tInterfaceDataStorage store;
    u32 id = kUnitTestGroup;
    if (store.CreateGroup(&id, tString("Test"), 0, 0, 0) != kLayoutDone) return false;
    if (store.SetEntry(kUnitTestGroup, 0, tString("page"), 0, 0, 0) != kLayoutDone) return false;
    u16 x = 0;
    for (const tWindowIdentity& pane : kUnitTestPanes) {
        u16 index = 0;
        if (store.AddEntryItem(kUnitTestGroup, 0, pane.group, pane.type, tLayoutPoint{x, 0}, tLayoutPoint{240, 480},
                               tDeviceDataIdent{}, &index) != kLayoutDone)
            return false;
        x = u16(x + 240);
    }
    return store.SetGroupEntryValue(kUnitTestGroup, 0, 0) == kLayoutDone;
}

// A text edit "Name" holding "Dock" (at most 12 characters) above a button, for windows
// whose ENTER opens the on-screen keyboard. The button keeps the edit from starting to
// edit when the window opens (a lone in-place edit would). The edit, or null without
// memory.
inline tTextEdit* AddNameEditAndButton(tWindow& window, tGraphicStream& stream) {
    tTextEdit* edit = new tTextEdit({60, 100}, {300, 26}, stream, nullptr, 0);
    if (window.AddControl(edit) < 0) return nullptr;
    edit->SetLengthLimits(1, 12);
    edit->SetText(tString("Dock"));
    edit->title = tString("Name");
    window.AddControl(new tButton({60, 140}, {120, 30}, stream));
    window.SetRectEntry(0, 0, 1, 0, 0);
    window.SetRectEntry(1, 0, 1, 1, 1);
    return edit;
}
