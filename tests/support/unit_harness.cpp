#include "tests/support/unit_harness.h"

#include "app/app_setup.h"
#include "app/initializers.h"
#include "app/package_table.h"
#include "host/display/png_writer.h"
#include "host/display/screen_buffer.h"
#include "host/frontend/front_end_core.h"
#include "host/frontend/pc_keys.h"
#include "host/frontend/unit_link.h"
#include "host/host_globals.h"
#include "host/serial/serial.h"
#include "host/startup/executable_name.h"
#include "host/startup/exit_flag.h"
#include "host/startup/init_task.h"
#include "host/startup/startup.h"
#include "host/startup/unit_host_cpu.h"
#include "kernel/clock.h"
#include "kernel/component_server.h"
#include "kernel/global_object.h"
#include "kernel/handle.h"
#include "kernel/heap.h"
#include "kernel/kernel_lock.h"
#include "kernel/mailbox.h"
#include "kernel/mailbox_registry.h"
#include "kernel/package.h"
#include "kernel/random.h"
#include "kernel/scheduler.h"
#include "kernel/task.h"
#include "kernel/trace.h"
#include "kernel/virtual_clock.h"
#include "sonar/records/interface_sonar.h"
#include "tests/support/temp_folder.h"
#include "tests/support/trace_capture.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/group_manager/group_manager_messages.h"
#include "windows/key_server/key_server.h"
#include "windows/menu_server/menu_state.h"
#include "windows/window/window.h"
#include "windows/window/window_factory_port.h"

#include <cstdlib>
#include <list>
#include <mutex>
#include <new>
#include <optional>
#include <string>

namespace {

// Messages the harness posts to its probe task: run a call there.
constexpr u32 kHarnessPackageId = 0x7E57;
constexpr u16 kHarnessRunCall = 1;

class tHarnessCall : public tMessage {
public:
    explicit tHarnessCall(std::function<void()> call)
        : tMessage(kHarnessPackageId, kHarnessRunCall), call(std::move(call)) {}
    // Held by the message, so that a call still running (asleep) when the harness went
    // on stays alive.
    std::function<void()> call;
};

constexpr u32 kProbeStackBytes = 8192;

} // namespace

struct tUnitHarness::tState {
    std::unique_ptr<tTempFolder> folder;
    tHostCpus hostCpus; // the CPUs this thread had before the unit started
    tHarnessOptions options;
    tFrontEndCore core{0, 0, false};

    std::optional<fftest::tTraceCapture> trace; // while the unit is booted

    // Written by the probe task before it first waits; read by the test thread once the
    // unit is idle.
    tTask* probe = nullptr;
    tMailboxId probeMailbox = kNoMailbox;
    bool probeFailed = false;
    // A host leaf lock: no reference is counted under it, so notices only move between
    // lists by splicing.
    std::mutex noticeLock;
    std::list<tNotice> notices;

    // Sonar chart views the test holds (unit_harness_sonar.cpp); used and released on
    // the probe task only, since a view's last release takes the sonar server's mutex.
    std::vector<tHandle> chartViews;

    // The frame shown as LcdPixel last read it, and the LCD's change count then: tests
    // read many pixels of one frame.
    std::unique_ptr<tLcdPicture> lcd{new tLcdPicture};
    u64 lcdChangeCount = ~u64(0);
};

// The chart views of a state, for unit_harness_sonar.cpp.
std::vector<tHandle>* HarnessChartViews(tUnitHarness::tState* state) { return state ? &state->chartViews : nullptr; }

namespace {

void ProbeTask(void* arg) {
    auto* s = static_cast<tUnitHarness::tState*>(arg);
    tMailbox* mailbox = new tMailbox;
    if (!mailbox || mailbox->Id() == kNoMailbox) {
        s->probeFailed = true;
        return;
    }
    s->probeMailbox = mailbox->Id();
    for (;;) {
        tMessageRef<> m;
        if (mailbox->Receive(kWaitForever, m) != 0 || !m) continue;
        if (m->packageId == kHarnessPackageId && m->messageId == kHarnessRunCall) {
            static_cast<tHarnessCall*>(m.Get())->call();
            continue;
        }
        std::list<tNotice> one(1);
        one.front().package = m->packageId;
        one.front().id = m->messageId;
        one.front().at = ClockMilliseconds();
        m.MoveTo(one.front().message);
        std::lock_guard<std::mutex> g(s->noticeLock);
        s->notices.splice(s->notices.end(), one);
    }
}

// The shared generator back to its fixed start (it is constant-initialised and trivially
// destructible), then seeded: a seed always gives the same sequence.
void RestartGlobalRandom() { ::new (static_cast<void*>(&GlobalRandom())) tRandom(); }
void SeedGlobalRandom(u32 seed) {
    RestartGlobalRandom();
    GlobalRandom().Seed(seed);
}

// The globals of the unit as the initializer list builds them, from nothing: the
// executable's name first (storage derives the settings path from it), as start-up does.
void BuildFreshGlobals(const char* executablePath) {
    RunGlobalDestructors();
    BuildExecutableName();
    if (executablePath) SetExecutablePath(executablePath);
    RunGlobalInitializers();
}

// The kernel and the packages' own state back to before any boot.
void ResetUnitState() {
    KernelResetForTests();
    InitializationResetForTests();
    ComponentServer().ResetForTests();
    KeyServer().ResetForTests();
    GroupManager().ResetForTests();
    ResetExitFlagForTests();
    SetUnitLink(tUnitLink{});
    RestartGlobalRandom();
}

} // namespace

tUnitHarness::tUnitHarness() = default;

tUnitHarness::~tUnitHarness() { ShutDown(); }

::testing::AssertionResult tUnitHarness::Boot(const tHarnessOptions& options) {
    return BootIn(options, std::make_unique<tTempFolder>("ff-unit-"));
}

::testing::AssertionResult tUnitHarness::Restart() {
    if (!state_ || !booted_) return ::testing::AssertionFailure() << "no unit to restart";
    const tHarnessOptions options = state_->options; // the boot replaces the state
    return Restart(options);
}

::testing::AssertionResult tUnitHarness::Restart(const tHarnessOptions& options) {
    if (!state_ || !booted_) return ::testing::AssertionFailure() << "no unit to restart";
    std::unique_ptr<tTempFolder> folder = std::move(state_->folder);
    return BootIn(options, std::move(folder));
}

::testing::AssertionResult tUnitHarness::BootIn(const tHarnessOptions& options, std::unique_ptr<tTempFolder> folder) {
    ShutDown();
    state_ = std::make_unique<tState>();
    state_->folder = std::move(folder);
    state_->options = options;
    ResetUnitState();
    // The unit opens its COM ports: those a test does not name stay closed, so that no
    // test touches the machine's own serial lines.
    for (int port = 0; port < tSerial::kPorts; ++port) {
        const std::string name = "FISHFINDER_COM" + std::to_string(port);
        ::setenv(name.c_str(), "none", 0);
    }
    const std::string executable = *state_->folder / options.model;
    BuildFreshGlobals(executable.c_str());
    SetUnitLink(MakeUnitLink());
    if (options.testMode != 0) {
        GroupManager().SetTestMode(options.testMode);
        UnitLink().setAlarmsOn(false);
    }
    if (options.seeded) SeedGlobalRandom(options.seed);
    if (beforeStart_) beforeStart_();
    state_->trace.emplace();
    booted_ = true;
    // Start-up binds this thread to one host CPU with the unit; the next test gets it back.
    state_->hostCpus = ThisThreadHostCpus();
    if (!StartUnit(kPackageTable, kPackageTableRows, true)) return ::testing::AssertionFailure() << "the unit did not start";
    if (!RunUntilIdle()) return ::testing::AssertionFailure() << "the unit did not become idle after its start";
    return ::testing::AssertionSuccess();
}

void tUnitHarness::ShutDown() {
    if (!state_) return;
    if (booted_) {
        if (!state_->chartViews.empty()) RunOnTask([this] { state_->chartViews.clear(); });
        // An open menu holds the window that opened it: it lets go while the packages that
        // window's teardown calls on (the sonar's chart registry) still stand.
        if (MenuStateBuilt()) {
            RunOnTask([] {
                MenuState().ClearMenuItemEntries();
                MenuState().ClearMenuEntries();
            });
        }
        // The GroupManager's state holds the one shared screen canvas: it goes on a task
        // (its locks are task mutexes), so that the next unit can make the screen again.
        if (tGroupManagerCore* core = GroupManager().Core()) {
            GroupManager().SetCore(nullptr);
            RunOnTask([core] { delete core; });
        }
        // Open COM ports end their threads while the kernel still serves their entries.
        RunOnTask([] {
            for (i16 port = 0; port < tSerial::kPorts; ++port) Serial().Close(port);
        });
        // References held by the test thread go while the heap still serves them.
        ClearNotices();
        ResetUnitState();
        state_->trace.reset();
        // Fresh globals for whatever runs next in this program, named after the program.
        BuildFreshGlobals(nullptr);
        ClearKernelRunningForTests();
        RestoreHostCpus(state_->hostCpus);
        booted_ = false;
    }
    state_.reset();
}

int tUnitHarness::SkinRow(i32 keyCode) const {
    for (int row = 0; row < kSkinKeyCount; ++row) {
        if (kSkinKeys[row].keyCode == keyCode) return row;
    }
    ADD_FAILURE() << "no skin key has key code " << keyCode;
    return -1;
}

// As the headless driver: the mouse at the centre of a key with a picture, else the
// key's first PC key.
void tUnitHarness::PressRow(int row, bool down) {
    if (row < 0 || !booted_) return;
    tFrontEndCore& core = state_->core;
    const tSkinKeyRow& r = kSkinKeys[row];
    if (r.bitmapUp != 0) {
        const int x = r.x + r.width / 2, y = r.y + r.height / 2;
        if (down) {
            core.MouseDown(x, y);
        } else {
            core.MouseUp(x, y);
        }
        return;
    }
    for (int k = 0; k < PcKeyCount(); ++k) {
        if (PcKeyAt(k).virtualKey != r.pcKey1) continue;
        if (down) {
            core.PcKeyDown(k);
        } else {
            core.PcKeyUp(k);
        }
        return;
    }
    ADD_FAILURE() << "skin key " << r.name << " cannot be pressed";
}

void tUnitHarness::Press(i32 keyCode) { PressRow(SkinRow(keyCode), true); }
void tUnitHarness::Release(i32 keyCode) { PressRow(SkinRow(keyCode), false); }

bool tUnitHarness::Click(i32 keyCode, u32 holdMs) {
    const int row = SkinRow(keyCode);
    if (row < 0) return false;
    PressRow(row, true);
    const bool held = RunFor(holdMs);
    PressRow(row, false);
    return Idle() && held;
}

namespace {
i32 KeyCodeByName(const char* name) {
    const int row = SkinKeyByScriptName(name);
    if (row < 0) {
        ADD_FAILURE() << "no skin key is named " << (name ? name : "(null)");
        return keycode::kNone;
    }
    return kSkinKeys[row].keyCode;
}
} // namespace

void tUnitHarness::Press(const char* name) {
    if (i32 k = KeyCodeByName(name); k != keycode::kNone) Press(k);
}
void tUnitHarness::Release(const char* name) {
    if (i32 k = KeyCodeByName(name); k != keycode::kNone) Release(k);
}
bool tUnitHarness::Click(const char* name, u32 holdMs) {
    const i32 k = KeyCodeByName(name);
    return k != keycode::kNone && Click(k, holdMs);
}

void tUnitHarness::CloseBox() {
    if (booted_) state_->core.RequestShutDown();
}

bool tUnitHarness::PoweredOff() const { return ExitRequested(); }

bool tUnitHarness::RunFor(u32 ms) { return booted_ && AdvanceVirtualTime(ms); }

bool tUnitHarness::Idle() { return booted_ && RunUntilIdle(); }

u32 tUnitHarness::Now() const { return ClockMilliseconds(); }

u8 tUnitHarness::LcdPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= kLcdWidth || y >= kLcdHeight) return 0;
    std::unique_ptr<tLcdPicture> unbooted;
    if (!state_) {
        unbooted.reset(new tLcdPicture);
        ReadLcdFrame(*unbooted);
    } else if (state_->lcdChangeCount != LcdChangeCount()) {
        state_->lcdChangeCount = ReadLcdFrame(*state_->lcd);
    }
    const tLcdPicture& shown = state_ ? *state_->lcd : *unbooted;
    const u8 pair = shown.pixels[size_t(y) * kLcdBytesPerRow + size_t(x) / 2];
    return x % 2 == 0 ? u8(pair >> 4) : u8(pair & 0x0F);
}

bool tUnitHarness::WriteLcdPng(const std::string& path, std::string* error) const {
    const tGoldenPicture p = Lcd();
    return WritePngRgbFile(path, p.rgb.data(), p.width, p.height, p.width * 3, error);
}

std::vector<std::string> tUnitHarness::Trace() const {
    if (!state_ || !state_->trace) return {};
    return state_->trace->Lines();
}

size_t tUnitHarness::TraceCount(const std::string& text) const {
    if (!state_ || !state_->trace) return 0;
    return size_t(state_->trace->CountHolding(text));
}

int tUnitHarness::TraceIndex(const std::string& text, int from) const {
    const std::vector<std::string> lines = Trace();
    for (size_t i = from < 0 ? 0 : size_t(from); i < lines.size(); ++i) {
        if (lines[i].find(text) != std::string::npos) return int(i);
    }
    return -1;
}

void tUnitHarness::ClearTrace() {
    if (state_ && state_->trace) state_->trace->Clear();
}

tMailboxId tUnitHarness::PackageMailbox(u32 package) const {
    tMailboxId mailbox;
    if (!booted_ || !ComponentServer().PeekPrimary(package, &mailbox)) return {0xFFFE, 0};
    return mailbox;
}

i32 tUnitHarness::PostLocked(u32 package, tMessage* message) {
    const tMailboxId to = PackageMailbox(package);
    if (to == tMailboxId{0xFFFE, 0} || to == kNoMailbox) return 1;
    return tMailboxRegistry::Post(to, message, kPostTimeoutMs);
}

i32 tUnitHarness::Post(u32 package, const tMessageRef<>& message) {
    if (!booted_ || !message) return 1;
    i32 result = 1;
    AsInterrupt([&] { result = PostLocked(package, message.Get()); });
    return result;
}

tMailboxId tUnitHarness::ProbeMailbox() {
    if (!booted_) return kNoMailbox;
    tState& s = *state_;
    if (!s.probe && !s.probeFailed) {
        s.probe = new tTask(kProbePriority, &ProbeTask, &s, kProbeStackBytes, "Harness probe");
        if (!s.probe || !s.probe->hasThread) {
            s.probeFailed = true;
            return kNoMailbox;
        }
        AsInterrupt([&] { MakeTaskReady(s.probe); });
        if (!RunUntilIdle()) s.probeFailed = true;
    }
    return s.probeMailbox;
}

bool tUnitHarness::RunOnTask(std::function<void()> call) {
    const tMailboxId probe = ProbeMailbox();
    if (probe == kNoMailbox) return false;
    i32 posted = 1;
    AsInterrupt([&] {
        tMessageRef<tHarnessCall> m;
        if (NewMessage(m, std::move(call))) posted = tMailboxRegistry::Post(probe, m, kPostTimeoutMs);
    });
    // The call ran (or sleeps on the virtual clock) once the unit is idle again.
    return RunUntilIdle() && posted == 0;
}

bool tUnitHarness::Subscribe(const std::function<void(tMailboxId probe)>& subscribe) {
    const tMailboxId probe = ProbeMailbox();
    if (probe == kNoMailbox) return false;
    return RunOnTask([&] { subscribe(probe); });
}

bool tUnitHarness::SubscribeToSonar(u16 code) {
    bool added = false;
    const bool ran = Subscribe([&](tMailboxId probe) {
        tInterfaceSonar sonar;
        added = sonar.AddDepthClient(code, probe);
        added = sonar.AddTemperatureClient(code, probe) && added;
        added = sonar.AddWaterSpeedClient(code, probe) && added;
        added = sonar.AddSensitivityClient(code, probe) && added;
        added = sonar.AddRangeCellClient(code, probe, u32(kSonarRangeCellRows), 0) && added;
    });
    return ran && added;
}

std::vector<tNotice> tUnitHarness::Notices(u32 package, u16 id) {
    std::vector<tNotice> all = Notices();
    std::vector<tNotice> some;
    for (tNotice& n : all) {
        if (n.package == package && n.id == id) some.push_back(std::move(n));
    }
    // The others are released as an interrupt (references count under the kernel lock).
    AsInterrupt([&] { all.clear(); });
    return some;
}

std::vector<tNotice> tUnitHarness::Notices() {
    if (!booted_) return {};
    Idle();
    std::vector<tNotice> copy;
    // Copies count references: as an interrupt (the probe cannot run meanwhile), outside
    // the leaf lock.
    AsInterrupt([&] {
        std::list<tNotice> taken;
        {
            std::lock_guard<std::mutex> g(state_->noticeLock);
            taken.splice(taken.end(), state_->notices);
        }
        copy.assign(taken.begin(), taken.end());
        std::lock_guard<std::mutex> g(state_->noticeLock);
        state_->notices.splice(state_->notices.begin(), taken);
    });
    return copy;
}

void tUnitHarness::ClearNotices() {
    if (!booted_) return;
    AsInterrupt([&] {
        std::list<tNotice> taken;
        {
            std::lock_guard<std::mutex> g(state_->noticeLock);
            taken.splice(taken.end(), state_->notices);
        }
        taken.clear(); // releases the references outside the leaf lock
    });
}

void tUnitHarness::SeedRandom(u32 seed) {
    if (!booted_) {
        SeedGlobalRandom(seed);
        return;
    }
    AsInterrupt([&] { SeedGlobalRandom(seed); });
}

namespace {

// Stands in front of the installed window creation interface while the GroupManager opens
// one window: passes every call on and notes the answer for the identity asked for.
class tFactoryTap : public tWindowFactoryPort {
public:
    tFactoryTap(tWindowFactoryPort* inner, const tWindowIdentity& wanted) : inner_(inner), wanted_(wanted) {}

    u32 CreateWindow(const tWindowIdentity& identity, tWindowParameters* parameters, tHandle& window) override {
        const u32 result = inner_ ? inner_->CreateWindow(identity, parameters, window) : kWindowNoClass;
        if (!seen && identity == wanted_) {
            seen = true;
            answer = result;
            if (const tWindow* made = result == kWindowCreated ? WindowOfHandle(window) : nullptr) id = made->HandleId();
        }
        return result;
    }
    bool RegisterWindow(tWindow& window, tHandle& handle) override {
        return inner_ && inner_->RegisterWindow(window, handle);
    }

    bool seen = false;
    u32 answer = kWindowNoClass;
    tWindowHandleId id;

private:
    tWindowFactoryPort* inner_;
    tWindowIdentity wanted_;
};

} // namespace

i32 tUnitHarness::OpenWindow(u32 group, u32 type, tWindowHandleId* handle) {
    if (handle) *handle = tWindowHandleId{};
    if (!booted_ || !Idle()) return kHarnessWindowNotOpened;
    const tWindowIdentity identity{group, type};
    tWindowFactoryPort* installed = WindowFactory();
    tFactoryTap tap(installed, identity);
    // The unit is idle: the GroupManager task reads the interface only once the post
    // below wakes it.
    SetWindowFactory(&tap);
    const i32 posted = Post<tMsgGMOpenWindow>(kGroupManagerPackageId, identity, tWindowParamsRef());
    const bool idle = Idle();
    SetWindowFactory(installed);
    if (posted != 0 || !idle || !tap.seen) return kHarnessWindowNotOpened;
    if (handle && tap.answer == kWindowCreated) *handle = tap.id;
    return i32(tap.answer);
}

u32 tUnitHarness::HeapInUse() const { return HeapBytesInUse(); }

std::string tUnitHarness::Folder() const {
    return state_ && booted_ && state_->folder ? state_->folder->Path() : std::string();
}
