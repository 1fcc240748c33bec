// The Sonar package over an empty settings store in memory and a fresh sonar server with
// the sonar's hooks installed (the GroupManager's options-changed notice logged instead).
//
// SonarServerTest runs the server's operations straight from the test thread, before the
// kernel runs (mutexes only count). SonarTaskTest runs the real Sonar task on a fresh
// kernel on the virtual clock, with a runner task for the calls that need a task and a
// probe mailbox that the notices go to.
#pragma once

#include "tests/support/kernel_fixture.h"

#include "host/files/image_file_memory.h"
#include "host/identity/model.h"
#include "kernel/kernel_lock.h"
#include "kernel/mailbox.h"
#include "kernel/mailbox_registry.h"
#include "kernel/virtual_clock.h"
#include "services/demo_mode/demo_mode.h"
#include "sonar/package/sonar_package.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/records/sonar_record_hooks.h"
#include "sonar/server/sonar_server.h"
#include "storage/settings/data_store.h"
#include "storage/settings/interface_data_storage.h"
#include "storage/storage_globals.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sonartest {

// Model names of the table: the default model has the demo feature, FF210 has not.
inline constexpr const char* kDemoModel = "Fishfinder";
inline constexpr const char* kPlainModel = "FF210";

inline std::vector<std::string>& HookLog() {
    static std::vector<std::string> log;
    return log;
}

// Settings store, model, server and hooks, set up while no kernel runs.
inline void FreshSonar(const char* model) {
    ClearKernelRunningForTests();
    static tMemoryImageFileSystem files;
    static bool imageSet = false;
    if (!imageSet) SettingsStore().SetImage(files, "/unit/SonarPackage.dat");
    imageSet = true;
    tInterfaceDataStorage().DeleteAllRecords();
    BuildFlashServer(); // a replay looks its files up there
    SelectProductModel(model);
    RebuildSonarServerForTests();
    InstallSonarHooks();
    tSonarRecordHooks hooks = SonarRecordHooks();
    hooks.optionsChanged = [] { HookLog().push_back("options changed"); };
    SetSonarRecordHooks(hooks);
    HookLog().clear();
}

inline void ForgetSonarHooks() {
    SetSonarRecordHooks({});
    SetDemoSimulationHook(nullptr);
    SelectProductModel();
}

inline void StoreRecord(u32 record, u16 item, tPackedOptions& content) {
    tInterfaceDataStorage().WriteItem(&record, item, content);
}

class SonarServerTest : public ::testing::Test {
protected:
    void SetUp() override { FreshSonar(kPlainModel); }
    void TearDown() override {
        RebuildSonarServerForTests();
        tInterfaceDataStorage().DeleteAllRecords();
        ForgetSonarHooks();
    }
    // The one server: rebuilt in place for each test, so the reference stays good.
    static tSonarServer& BuiltServer() {
        BuildSonarServer();
        return SonarServer();
    }
    tSonarServer& server = BuiltServer();
};

class SonarTaskTest : public KernelFixture {
protected:
    void SetUp() override { Prepare(kPlainModel); }

    // Another model than the plain one: call first in the test.
    void Prepare(const char* model) {
        FreshSonar(model);
        KernelFixture::SetUp();
        probe_ = std::make_unique<tMailbox>();
        runnerBox_ = std::make_unique<tMailbox>();
    }

    void TearDown() override {
        KernelFixture::TearDown();
        ForgetSonarHooks();
    }

    // Starts the Sonar task and the runner, and runs to idle.
    void StartSonar() {
        tTask* sonar = Spawn(190, "Sonar", [] { SonarTask(); });
        runner_ = Spawn(100, "Runner", [this] { RunnerLoop(); });
        Start(sonar);
        AsInterrupt([&] { MakeTaskReady(runner_); });
        ASSERT_TRUE(RunUntilIdle());
    }

    // Runs call on the runner task, then runs to idle.
    void OnTask(std::function<void()> call) {
        {
            std::lock_guard<std::mutex> g(callsLock_);
            calls_.push_back(std::move(call));
        }
        AsInterrupt([&] {
            tMessageRef<tMsgSNSetSonarServerOptions> wake;
            if (NewMessage(wake, u8(0))) tMailboxRegistry::Post(runnerBox_->Id(), wake, 0);
        });
        ASSERT_TRUE(RunUntilIdle());
    }

    // Lets ms of virtual time pass (timer passes, each after running to idle).
    void RunFor(u32 ms) { ASSERT_TRUE(AdvanceVirtualTime(ms)); }

    // The notices the probe received, first first, with their message ids.
    std::vector<tMessageRef<>> TakeNotices() {
        std::vector<tMessageRef<>> out;
        tMessageRef<> m;
        while (probe_->Poll(m) == 0) out.push_back(m);
        return out;
    }
    static size_t CountOf(const std::vector<tMessageRef<>>& notices, u16 id) {
        size_t n = 0;
        for (const auto& m : notices) n += m->messageId == id ? 1 : 0;
        return n;
    }

    tMailboxId Probe() const { return probe_->Id(); }

    // A server field the tick changes, read under the kernel lock.
    template <class F>
    auto Read(F read) {
        tKernelLockGuard g;
        return read(SonarServer());
    }

private:
    void RunnerLoop() {
        while (true) {
            tMessageRef<> m;
            if (runnerBox_->Receive(kWaitForever, m) != 0) continue;
            std::function<void()> call;
            {
                std::lock_guard<std::mutex> g(callsLock_);
                if (calls_.empty()) continue;
                call = std::move(calls_.front());
                calls_.pop_front();
            }
            call();
        }
    }

    std::unique_ptr<tMailbox> probe_;
    std::unique_ptr<tMailbox> runnerBox_;
    tTask* runner_ = nullptr;
    std::mutex callsLock_;
    std::deque<std::function<void()>> calls_;
};

} // namespace sonartest
