// The GroupManager task on the kernel fixture's virtual clock: a fresh settings store, the
// graphics server with the screen as a running unit has it, a stand-in KeyServer
// component (so that its primary notice makes the GroupManager a key listener), and a
// window factory that makes logging test windows (support/test_windows.h). Keys come in
// through the KeyServer as the front end gives them.
#pragma once

#include "tests/support/kernel_fixture.h"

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
#include "tests/support/test_windows.h"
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
