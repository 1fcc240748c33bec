// The GroupManager task on the kernel fixture's virtual clock: a fresh settings store, the
// graphics server with the screen as a running unit has it, a stand-in KeyServer
// component (so that its primary notice makes the GroupManager a key listener), and a
// window factory that makes logging test windows: group 0 windows (panes) at their
// layout item's place, others as 100 x 60 boxes. Keys come in through the KeyServer as
// the front end gives them.
#pragma once

#include "kernel/kernel_fixture.h"

#include "graphics/images/image_groups.h"
#include "graphics/images/image_loader.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/server/graphics_server.h"
#include "host/display/screen_buffer.h"
#include "host/files/image_file_memory.h"
#include "host/startup/package_row_placeholder.h"
#include "kernel/component_server.h"
#include "kernel/mailbox.h"
#include "kernel/mailbox_registry.h"
#include "storage/settings/data_store.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/group_manager/group_manager_hooks.h"
#include "windows/group_manager/layout_item_parameters.h"
#include "windows/key_server/key_server.h"
#include "windows/window/window.h"
#include "windows/window/window_factory_port.h"
#include "windows/window/window_layer.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// One event a test window was handed: the window's type, its serial and the event.
struct tSeenEvent {
    u32 type;
    u32 serial;
    u32 event;
    u32 ms;
};

class tEventLog {
public:
    void Add(const tSeenEvent& e) {
        std::lock_guard<std::mutex> g(lock_);
        events_.push_back(e);
    }
    std::vector<tSeenEvent> Take() {
        std::lock_guard<std::mutex> g(lock_);
        std::vector<tSeenEvent> out;
        out.swap(events_);
        return out;
    }

private:
    std::mutex lock_;
    std::vector<tSeenEvent> events_;
};

// Logs every event it gets (and its destruction as event 1000), then acts as the base.
class tGmTestWindow : public tWindow {
public:
    tGmTestWindow(tEventLog& log, u32 serial, const tWindowIdentity& id, u32 position, u32 size, tMutex* lock,
                  const tHandle& screen, tWindowFactoryPort* factory)
        : tWindow(id, position, size, 0, 0, lock, screen, factory, 0), log_(log), serial_(serial) {}
    void HandleEvent(u32 event, u32 a, u32 b) override {
        log_.Add({Identity().type, serial_, event, ClockMilliseconds()});
        tWindow::HandleEvent(event, a, b);
    }
    void OnDestroy() override { log_.Add({Identity().type, serial_, 1000, ClockMilliseconds()}); }
    // The pane face: a box of its own grey so that pictures show where it stands.
    void Draw() override {
        if (tGraphicStream* s = Stream()) {
            s->SetSchemeColor(5, kColorPaper);
            s->DrawBox(x + 4, y + 4, Right() - 4, Bottom() - 4, 0);
        }
    }

private:
    tEventLog& log_;
    u32 serial_;
};

class tGmTestFactory : public tWindowFactoryPort {
public:
    explicit tGmTestFactory(tEventLog& log) : log_(log) {}
    // Identities of group 3 have no class.
    u32 CreateWindow(const tWindowIdentity& id, tWindowParameters* parameters, tHandle& window) override {
        if (id.group == 3 || (id.group == 1 && id.type == 58)) return kWindowNoClass;
        u32 position = 100u | 100u << 16, size = 100u | 60u << 16;
        if (auto* item = static_cast<tLayoutItemParameters*>(parameters); item && id.group == 0) {
            position = u32(item->x) | u32(item->y) << 16;
            size = u32(item->w) | u32(item->h) << 16;
        }
        auto* made = new tGmTestWindow(log_, ++serial_, id, position, size, GroupManager().OwnerLock(),
                                       GroupManager().Screen(), this);
        if (!made) return kWindowNoMemory;
        if (!RegisterWindow(*made, window)) {
            DeleteResourceObject(made);
            return kWindowNoMemory;
        }
        return kWindowCreated;
    }
    bool RegisterWindow(tWindow& window, tHandle& handle) override {
        if (tResourceHandle::Attach(&window, handle) != 0) return false;
        window.SetHandleId({i16(slot_++), 1, serial_});
        return true;
    }
    u32 Serial() const { return serial_; }

private:
    tEventLog& log_;
    u32 serial_ = 0;
    i32 slot_ = 0;
};

class GroupManagerTaskTest : public KernelFixture {
protected:
    static void SetUpTestSuite() {
        static tMemoryImageFileSystem files;
        SettingsStore().SetImage(files, "/unit/GroupManagerTask.dat");
    }

    void SetUp() override {
        KernelFixture::SetUp();
        GraphicsServer().Reset();
        CreateScreenBuffer();
        ResetWindowLayerForTests();
        ClearAllImageGroups();
        ASSERT_EQ(LoadBuiltInImages(), 0u);
        InstallImageRendering();
        GraphicsServer().ApplyDisplayOptions(DefaultDisplayOptions());
        const u8 on = 1;
        tInterfaceGraphics().SetBacklight(&on);
        GroupManager().ResetForTests();
        KeyServer().ResetForTests();
        ComponentServer().ResetForTests();
        InstallComponentRegistry();
        SetGroupManagerHooks({});
        SetWindowFactory(&factory);
        tPackageGroupManager::SetPowerOffRoutine(&PoweredOff);
        PowerOffs() = 0;
    }

    void TearDown() override {
        StopGroupManager();
        KernelFixture::TearDown();
        SetWindowFactory(nullptr);
        SetWindowRequests(nullptr);
        SetGroupManagerHooks({});
        tPackageGroupManager::SetPowerOffRoutine(nullptr);
        GroupManager().ResetForTests();
        KeyServer().ResetForTests();
        GraphicsServer().SetSchemeChangedHook(nullptr);
        ClearAllImageGroups();
        ResetWindowLayerForTests();
    }

    // An empty settings store and `prepare` on a task, a stand-in KeyServer component,
    // then the GroupManager task, run to idle.
    void StartGroupManager(std::function<void()> prepare = {}) {
        Start(Spawn(200, "KeyServer stand-in", [prepare] {
            SettingsStore().DeleteAllRecords();
            SettingsStore().Layout().DeleteAllGroups();
            if (prepare) prepare();
            tMailbox* keys = new tMailbox;
            RegisterPackageMailbox(kKeyServerPackageId, keys->Id());
        }));
        tTask* task = new tTask(kGroupManagerPriority, &GroupManagerTask, nullptr, kGroupManagerStackBytes,
                                "GroupManager");
        AsInterrupt([&] { MakeTaskReady(task); });
        ASSERT_TRUE(RunUntilIdle());
        ASSERT_NE(Core(), nullptr);
    }

    // The task's state goes (its windows, the screen canvas) on a task of its own; the
    // GroupManager task, blocked on its mailbox, never runs again in this kernel.
    void StopGroupManager() {
        tGroupManagerCore* core = Core();
        if (!core) return;
        GroupManager().SetCore(nullptr);
        tTask* end = Spawn(250, "GroupManager end", [core] { delete core; });
        AsInterrupt([&] { MakeTaskReady(end); });
        EXPECT_TRUE(RunUntilIdle());
    }

    tGroupManagerCore* Core() const { return GroupManager().Core(); }

    template <class T, class... A>
    void Send(A... args) {
        AsInterrupt([&] {
            tMessageRef<T> m;
            if (NewMessage(m, args...)) tMailboxRegistry::Post(GroupManager().Mailbox(), m, kPostTimeoutMs);
        });
        ASSERT_TRUE(RunUntilIdle());
    }
    void OpenWindow(tWindowIdentity id) { Send<tMsgGMOpenWindow>(id, tWindowParamsRef()); }
    void CloseWindow(tWindowIdentity id) { Send<tMsgGMCloseWindow>(id); }

    void Press(u32 key) {
        AsInterrupt([&] { KeyServer().OnFrontEndKeyDown(key); });
        ASSERT_TRUE(RunUntilIdle());
    }
    void Release(u32 key) {
        AsInterrupt([&] { KeyServer().OnFrontEndKeyUp(key); });
        ASSERT_TRUE(RunUntilIdle());
    }
    void RunFor(u32 ms) { ASSERT_TRUE(AdvanceVirtualTime(ms)); }

    // The events of key presses and releases (1-30) the windows got since the last call.
    std::vector<tSeenEvent> KeyEvents() {
        std::vector<tSeenEvent> out;
        for (const tSeenEvent& e : log.Take())
            if (e.event >= 1 && e.event <= 30) out.push_back(e);
        return out;
    }
    // Every event since the last call, as "type.serial:event".
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (const tSeenEvent& e : log.Take())
            out.push_back(std::to_string(e.type) + "." + std::to_string(e.serial) + ":" + std::to_string(e.event));
        return out;
    }

    static int& PowerOffs() {
        static int n = 0;
        return n;
    }
    static void PoweredOff() {
        ++PowerOffs();
        DbgPrintf("power off");
    }

    tEventLog log;
    tGmTestFactory factory{log};
};
