// The EventGenerator on a fresh kernel on the virtual clock: its real task (or its steps
// called from a driver task), listeners that stand for windows, and a client task that
// logs what comes back to its mailbox.
#pragma once

#include "tests/support/kernel_fixture.h"

#include "host/files/image_file_memory.h"
#include "kernel/component_server.h"
#include "kernel/mailbox.h"
#include "kernel/mailbox_registry.h"
#include "kernel/mutex.h"
#include "kernel/package.h"
#include "services/event_generator/event_generator_hooks.h"
#include "services/event_generator/event_generator_messages.h"
#include "services/event_generator/event_generator_server.h"
#include "services/event_generator/event_generator_task.h"
#include "storage/settings/data_store.h"

#include <atomic>
#include <string>
#include <vector>

// The settings store of every test of this program, on an image in memory.
inline void UseTestSettingsImage() {
    static tMemoryImageFileSystem files;
    static bool set = false;
    if (!set) SettingsStore().SetImage(files, "/unit/EventGenerator.dat");
    set = true;
}

// A window's side of the broadcast: its event ids, an owner lock that its drawing holds,
// and the command hook that runs under that lock.
class EventGeneratorFixture;

class TestListener : public tEventListener {
public:
    TestListener(EventGeneratorFixture* log, const char* name, std::vector<u32> ids)
        : log_(log), name_(name), ids_(std::move(ids)) {}

    const u32* ListenedEvents(i16* count) const override {
        *count = i16(ids_.size());
        return ids_.data();
    }
    void HandleCommandLocked(u32 eventId) override {
        tMutexGuard guard(ownerLock);
        OnCommand(eventId);
    }
    void RetainListener() override { ++references; }
    void ReleaseListener() override { --references; }

    tMutex ownerLock;
    std::atomic<int> references{0};

private:
    void OnCommand(u32 eventId);

    EventGeneratorFixture* log_;
    const char* name_;
    std::vector<u32> ids_;
};

class EventGeneratorFixture : public KernelFixture {
protected:
    void SetUp() override {
        KernelFixture::SetUp();
        ComponentServer().ResetForTests();
        InstallComponentRegistry();
        EventGenerator().Reset();
        Self() = this;
        tEventGeneratorHooks hooks;
        hooks.requestRedraw = [](u32 scope) { Self()->Log("redraw %u", unsigned(scope)); };
        hooks.sonarDemoStep = [](u16 cookie) { Self()->Log("demo step %u", unsigned(cookie)); };
        hooks.setDemoMode = [](u8 mode) { Self()->Log("demo mode %u", unsigned(mode)); };
        SetEventGeneratorHooks(hooks);
    }

    void TearDown() override {
        KernelFixture::TearDown();
        SetEventGeneratorHooks({});
        EventGenerator().Reset();
        Self() = nullptr;
    }

    // Starts the kernel with a main task that only waits, then the EventGenerator task.
    void StartWithEventGenerator() {
        Start(Spawn(1, "Main", [] { TaskDelay(0x7FFFFFFF); }));
        tTask* eg = Spawn(kEventGeneratorPriority, "EventGenerator", [] { EventGeneratorTask(); });
        AsInterrupt([&] { MakeTaskReady(eg); });
        ASSERT_TRUE(RunUntilIdle());
    }

    // Starts the kernel with a main task that only waits (no EventGenerator task).
    void StartBare() { Start(Spawn(1, "Main", [] { TaskDelay(0x7FFFFFFF); })); }

    // Runs `work` on a task of its own (the server's lock is a task mutex), to its end.
    void OnTask(std::function<void()> work, u8 priority = 200) {
        tTask* t = Spawn(priority, "Driver", std::move(work));
        AsInterrupt([&] { MakeTaskReady(t); });
        ASSERT_TRUE(RunUntilIdle());
    }

    // A value read on a task (the server's readers take its task mutex).
    template <class F>
    auto Read(F read) {
        decltype(read()) value{};
        OnTask([&] { value = read(); });
        return value;
    }

    // A client task that logs every message it gets: "pulse <ms> at <time>" and
    // "callback <cookie> at <time>". Its mailbox id is returned.
    tMailboxId StartClient(const char* name) {
        std::atomic<u32> packed{0xFFFFFFFF};
        tTask* t = Spawn(120, name, [this, name, &packed] {
            tMailbox box;
            packed = u32(box.Id().slot) | u32(box.Id().sequence) << 16;
            for (;;) {
                tMessageRef<> m;
                if (box.Receive(kWaitForever, m) != 0 || !m) continue;
                if (m->messageId == kMsgEGPulseEvent)
                    Log("%s pulse %u at %u", name, unsigned(static_cast<tMsgEGPulseEvent*>(m.Get())->intervalMs),
                        unsigned(ClockMilliseconds()));
                else if (m->messageId == kMsgEGDelayedCallback)
                    Log("%s callback %u at %u", name, unsigned(static_cast<tMsgEGDelayedCallback*>(m.Get())->cookie),
                        unsigned(ClockMilliseconds()));
            }
        });
        AsInterrupt([&] { MakeTaskReady(t); });
        EXPECT_TRUE(RunUntilIdle());
        u32 p = packed;
        return tMailboxId{u16(p), u16(p >> 16)};
    }

    // Posts a message to the EventGenerator's mailbox from interrupt context.
    template <class T, class... A>
    void PostToEventGenerator(A... args) {
        AsInterrupt([&] {
            tMessageRef<T> m;
            ASSERT_TRUE(NewMessage(m, args...));
            EXPECT_EQ(tMailboxRegistry::Post(EventGenerator().Mailbox(), m, kPostTimeoutMs), 0);
        });
    }

public:
    void Note(const std::string& line) { Log("%s", line.c_str()); }

protected:
    static EventGeneratorFixture*& Self() {
        static EventGeneratorFixture* self = nullptr;
        return self;
    }
};

inline void TestListener::OnCommand(u32 eventId) {
    log_->Note(std::string(name_) + " event " + std::to_string(eventId) + " at " + std::to_string(ClockMilliseconds()));
}
