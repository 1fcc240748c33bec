// A whole unit on a page layout made of bytes, then driven by keys: the bytes write groups,
// pages and panes into the layout store (names, positions including the unlisted one,
// hidden and disabled flags, the page last shown, the focused pane, panes of known and
// unknown classes at any place and size), the first group opens, and the keys (PAGES,
// the arrows, ENTER, EXIT, MENU, the zoom keys) go through the front end into the pages,
// the page chooser, the menus and their sub-menus, the pop-up boxes, the digit entry and
// the on-screen keyboard (a small dialog with a text edit can be opened for it). Each
// step must leave the unit able to run to idle (a step that does not is a hang).
//
// After each input every key is released (none may stay held), every window closes, the
// unit restores its defaults (settings records and pages, as "Restore defaults" does) and
// its heap must be back at the quiet unit's baseline.
//
// The unit is booted once per process: booting one per input would cost far more than
// the input.
#include "booted_unit.h"
#include "fuzz_input.h"
#include "unit_defaults.h"

#include "kernel/heap.h"
#include "storage/settings/interface_data_storage.h"
#include "tests/support/unit_harness.h"
#include "tests/support/unit_test_windows.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/window/window.h"
#include "windows/window_factory/window_factory_servers.h"

#include <cstdlib>

namespace {

constexpr int kMaxSteps = 48;
constexpr int kMaxGroups = 6;
constexpr int kMaxEntries = 3;
constexpr int kMaxItems = 4;

// The keys a user presses on pages and menus.
constexpr i32 kKeys[] = {keycode::kUp,   keycode::kDown, keycode::kLeft,  keycode::kRight,   keycode::kEnter,
                         keycode::kExit, keycode::kMenu, keycode::kPages, keycode::kZoomOut, keycode::kZoomIn};
constexpr u32 kKeyCount = sizeof kKeys / sizeof kKeys[0];
// How long a click holds its key: mostly a tap, sometimes long enough to repeat.
constexpr u32 kHoldMs[] = {50, 100, 150, 900};

// Pane types of group 0 that the factory makes.
constexpr u32 kPaneTypes[] = {0, 1, 2, 4, 5, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 2000, 2001, 2002, 2003};

// A dialog with a text edit (focused) above a button: ENTER on the edit opens the
// keyboard. No window of the unit has a text edit yet.
constexpr tWindowIdentity kEditDialog{1, 50};

class tEditDialog : public tWindow {
public:
    explicit tEditDialog(tWindowFactoryPort* factory)
        : tWindow(kEditDialog, 40u | 60u << 16, 400u | 200u << 16, 0, 0, GroupManager().OwnerLock(),
                  GroupManager().Screen(), factory, 0) {}

    void CreateControls() override {
        tGraphicStream* s = Stream();
        if (!s) return;
        if (!AddNameEditAndButton(*this, *s)) return;
        EnableNavigation();
        SetFocusedControl(0);
    }
};

// The unit's own factory (the booted unit's), and the edit dialog.
class tPagesMenusFactory final : public tWindowFactoryPort {
public:
    u32 CreateWindow(const tWindowIdentity& identity, tWindowParameters* parameters, tHandle& window) override {
        tWindowFactoryServer& unit = Unit();
        if (!(identity == kEditDialog)) return unit.CreateWindow(identity, parameters, window);
        tWindow* made = new tEditDialog(&unit);
        if (!made) return kWindowNoMemory;
        if (!unit.RegisterWindow(*made, window)) {
            DeleteResourceObject(made);
            return kWindowNoHandle;
        }
        return kWindowCreated;
    }
    bool RegisterWindow(tWindow& window, tHandle& handle) override { return Unit().RegisterWindow(window, handle); }
    void ForgetWindow(tWindow& window) override { Unit().ForgetWindow(window); }
    void OnComponentReady(u32 type) override { Unit().OnComponentReady(type); }
    bool ActiveSettings(tWindowFactorySettings& out) override { return Unit().ActiveSettings(out); }

private:
    static tWindowFactoryServer& Unit() { return *ActiveWindowFactoryServer(); }
};

// ---- the layout ---------------------------------------------------------------------------

tString Name(tFuzzInput& in) {
    char text[16];
    const int n = in.Small(0, 12);
    int at = 0;
    for (int i = 0; i < n; ++i) {
        const u8 b = in.Byte();
        if (b >= 0xF0 && at + 2 < int(sizeof text)) { // a letter of two UTF-8 bytes
            text[at++] = char(0xC3);
            text[at++] = char(0xA9);
        } else if (at + 1 < int(sizeof text)) {
            text[at++] = char(0x20 + b % 95);
        }
    }
    text[at] = 0;
    return tString(text);
}

u16 Position(tFuzzInput& in) {
    switch (in.Byte() % 4) {
    case 0: return 0xFFFF; // unlisted
    case 1: return 0;
    case 2: return in.Byte();
    default: return u16(in.Byte() << 8 | in.Byte());
    }
}

// A coordinate or a length: mostly on the screen, sometimes anything.
u16 Extent(tFuzzInput& in) {
    const u8 b = in.Byte();
    if (b < 0xE0) return u16(b % 31 * 16); // 0 .. 480
    return u16(in.Byte() << 8 | in.Byte());
}

tWindowIdentity Identity(tFuzzInput& in) {
    const u8 kind = in.Byte() % 16;
    if (kind < 12) return {0, kPaneTypes[in.Byte() % (sizeof kPaneTypes / sizeof kPaneTypes[0])]};
    switch (kind) {
    case 12: return {0, u32(in.Byte() << 8 | in.Byte())}; // mostly no class
    case 13: return {1, u32(in.Byte() % 64)};              // a dialog as a pane
    case 14: return {4, 5000u + in.Byte() % 100};          // a menu row as a pane
    default: return {in.Byte() % 8u, in.Raw()};
    }
}

void WriteItems(tInterfaceDataStorage& store, tFuzzInput& in, u32 group, u32 entry) {
    const int items = in.Small(0, kMaxItems);
    for (int i = 0; i < items; ++i) {
        const tWindowIdentity id = Identity(in);
        const u16 x = Extent(in), y = Extent(in), w = Extent(in), h = Extent(in);
        u16 index = 0;
        store.AddEntryItem(group, entry, id.group, id.type, tLayoutPoint{x, y}, tLayoutPoint{w, h}, tDeviceDataIdent{},
                           &index);
    }
    store.SetGroupEntryValue(group, entry, in.Flag() ? kNoSelectedItem : u16(in.Byte() % 6));
}

// Every stored group replaced by the input's: ids 0-14 (15 is refused), each with a few
// pages (entry ids 0-24; 25 is refused) and their panes.
void WriteLayout(tFuzzInput& in) {
    tInterfaceDataStorage store;
    store.DeleteAllGroups();
    const int groups = in.Small(0, kMaxGroups);
    for (int g = 0; g < groups; ++g) {
        u32 group = in.Byte() % 16u;
        const tString name = Name(in);
        const u16 position = Position(in);
        const u8 flags = in.Byte();
        if (store.CreateGroup(&group, name, position, u8(flags & 1), u8(flags >> 1 & 1)) != kLayoutDone) continue;
        const int entries = in.Small(0, kMaxEntries);
        for (int e = 0; e < entries; ++e) {
            const u32 entry = in.Byte() % 26u;
            const tString pageName = Name(in);
            const u16 pagePosition = Position(in);
            const u8 pageFlags = in.Byte();
            if (store.SetEntry(group, entry, pageName, pagePosition, u8(pageFlags & 1), u8(pageFlags >> 1 & 1)) !=
                kLayoutDone)
                continue;
            WriteItems(store, in, group, entry);
        }
        store.SetGroupValue(group, in.Byte() % 4u);
    }
    store.SetCurrentGroup(in.Byte() % 16u);
}

// ---- the unit -----------------------------------------------------------------------------

class tFuzzUnit {
public:
    tFuzzUnit() {
        Check(unit_.Boot());
        Check(ActiveWindowFactoryServer() != nullptr);
        SetWindowFactory(&factory_);
        // The first restore makes what the unit keeps from then on (its settings records
        // written again, the images and fonts the pages drew); the baseline is the heap
        // after a second one.
        Check(BackToDefaults());
        Check(BackToDefaults());
        quietHeap_ = unit_.HeapInUse();
        tableBytes_ = NumberTableBytes();
    }

    void Run(tFuzzInput& in) {
        bool written = false;
        Check(unit_.RunOnTask([&] {
            WriteLayout(in);
            written = true;
        }));
        Check(written);
        Send<tMsgGMOpenFirstGroup>();
        Check(unit_.RunFor(100));
        for (int step = 0; step < kMaxSteps && !in.AtEnd(); ++step) Step(in);
        ReleaseEveryKey();
        for (i32 key : kKeys) Check(!GroupManager().Core()->KeyHeld(u32(key)));
        Check(BackToDefaults());
        // The factory's table of handle numbers keeps the most rows it ever needed: the
        // heap may hold that much more, and from then on that is the baseline.
        if (const u32 tableBytes = NumberTableBytes(); tableBytes != tableBytes_) {
            Check(tableBytes > tableBytes_);
            quietHeap_ += BlockHeap(tableBytes) - BlockHeap(tableBytes_);
            tableBytes_ = tableBytes;
        }
        Check(unit_.HeapInUse() == quietHeap_);
    }

    void ShutDown() {
        SetWindowFactory(nullptr);
        unit_.ShutDown();
    }

private:
    void Step(tFuzzInput& in) {
        const u8 action = in.Byte();
        switch (action % 16) {
        case 10: unit_.Press(Key(in)); Check(unit_.Idle()); break;
        case 11: unit_.Release(Key(in)); Check(unit_.Idle()); break;
        case 12: Check(unit_.RunFor(10u * (1u + in.Byte() % 50))); break;
        case 13: unit_.OpenWindow(kEditDialog.group, kEditDialog.type); break;
        case 14: Send<tMsgGMOpenFirstGroup>(); Check(unit_.Idle()); break;
        case 15: Send<tMsgGMCloseAllWindows>(); Check(unit_.Idle()); break;
        default: {
            // Mostly plain clicks: keys are the most of what a user does.
            const i32 key = kKeys[action / 16u % kKeyCount];
            Check(unit_.Click(key, kHoldMs[in.Byte() % 4]));
            break;
        }
        }
    }

    // Every key up, run to idle (a release on a key that is not down changes nothing).
    void ReleaseEveryKey() {
        for (i32 key : kKeys) unit_.Release(key);
        Check(unit_.Idle());
    }

    // The first group of the defaults open, half a second for the deferred redraw and the
    // blink.
    bool BackToDefaults() { return CloseAllAndRestoreDefaults(unit_, 500); }

    u32 NumberTableBytes() {
        u32 bytes = 0;
        Check(unit_.RunOnTask([&] { bytes = ActiveWindowFactoryServer()->NumberTableBytes(); }));
        return bytes;
    }

    // The heap a block of `bytes` takes (none for 0), measured on a task of the unit.
    u32 BlockHeap(u32 bytes) {
        if (bytes == 0) return 0;
        u32 taken = 0;
        Check(unit_.RunOnTask([&] {
            const u32 before = HeapBytesInUse();
            void* block = MemAlloc(bytes);
            taken = HeapBytesInUse() - before;
            MemFree(block);
        }));
        return taken;
    }

    static i32 Key(tFuzzInput& in) { return kKeys[in.Byte() % kKeyCount]; }

    template <class T, class... A> void Send(A&&... args) { PostToGroupManager<T>(unit_, std::forward<A>(args)...); }

    tUnitHarness unit_;
    tPagesMenusFactory factory_;
    u32 quietHeap_ = 0;
    u32 tableBytes_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return RunOnBootedUnit<tFuzzUnit>(data, size); }
