// The unit harness: the whole unit booted inside a test program, as the emulator boots
// it but without SDL or a display, on the virtual clock.
//
// Boot makes a fresh unit: the kernel reset, the global objects destroyed and built again
// by the initializer list, the host files in a scratch folder of their own, the package
// table started and run to idle. ShutDown (also the destructor) ends every task thread,
// joins it, frees what the unit held and builds the global objects once more, so the
// next test (harness or not) starts from the state before the boot.
//
// The test thread drives the unit as the headless emulator does: keys through the front
// end's interrupt path, time in 5 ms timer passes, each after the unit ran to idle. The
// LCD frame, the trace lines and the messages a probe task received are read between
// steps. Test-only calls (posting, subscribing, seeding, opening windows) live here and
// never in the emulator.
//
// One harness at a time in a process; its calls come from the test's thread.
#pragma once

#include "host/frontend/skin_keys.h"
#include "kernel/interrupt.h"
#include "kernel/mailbox_id.h"
#include "kernel/message.h"
#include "kernel/types.h"
#include "sonar/chart/chart_view_entry.h"
#include "sonar/chart/sonar_chart.h"
#include "sonar/records/sonar_client_types.h"
#include "tests/support/golden.h"
#include "windows/window/window_types.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class tTempFolder;

// What a boot may change from the emulator's defaults.
struct tHarnessOptions {
    // The executable's base name, which selects the model (the default model's name).
    std::string model = "Fishfinder";
    // Factory test start mode (1 TEST, 2 LCDTEST, 3 TUNINGTEST) with the alarms off, as
    // the start words do; 0 none.
    u32 testMode = 0;
    // Seeds the shared random generator before the first task (as --seed does); without
    // it the generator starts from its fixed table.
    bool seeded = false;
    u32 seed = 0;
};

// A message the probe task received: the package and message id, the virtual time it
// was taken from the probe's mailbox (milliseconds since the boot, as Now), and the
// message itself (valid until ClearNotices or ShutDown).
struct tNotice {
    u32 package = 0;
    u16 id = 0;
    u32 at = 0;
    tMessageRef<> message;
};

// OpenWindow's results: the window creation interface's (0 made, 1 no memory, 4 no class
// makes the identity; 4 also while no interface is installed), or 1 when the
// GroupManager could not be asked.
inline constexpr i32 kHarnessWindowOpened = 0;
inline constexpr i32 kHarnessWindowNotOpened = 1;
inline constexpr i32 kHarnessNoWindowClass = 4;

class tUnitHarness {
public:
    tUnitHarness();
    ~tUnitHarness();
    tUnitHarness(const tUnitHarness&) = delete;
    tUnitHarness& operator=(const tUnitHarness&) = delete;

    // A fresh unit, run to idle. Fails (with the reason) when the unit did not start or
    // did not become idle; a unit already booted is shut down first.
    ::testing::AssertionResult Boot(const tHarnessOptions& options = {});
    // The unit switched off and on: shut down, then booted again with the same options
    // on the same host files (the ".dat" and the rest stay). Fails as Boot does, or when
    // no unit was booted.
    ::testing::AssertionResult Restart();
    // The same, booted with new options (the start words of the second boot, say: TEST,
    // then a normal start); the model should stay, as the host files are its.
    ::testing::AssertionResult Restart(const tHarnessOptions& options);
    // Runs at every later boot (restarts included) once the unit's globals are built,
    // before its packages start: a test registers the device kinds of its card doubles
    // there. Null: nothing.
    void SetBeforeStart(std::function<void()> call) { beforeStart_ = std::move(call); }
    // Tears the unit down (nothing when none is booted).
    void ShutDown();
    bool Booted() const { return booted_; }

    // Keys by firmware key code (keycode::kEnter ...) or script name ("ENTER", "UP" ...):
    // pressed and released like the mouse on the skin key (EXIT and WAYPOINT, which have
    // no picture, through their PC key). Press and Release only make the interrupt; Click
    // holds the key for holdMs of virtual time, releases it and runs to idle.
    void Press(i32 keyCode);
    void Release(i32 keyCode);
    bool Click(i32 keyCode, u32 holdMs = 100);
    void Press(const char* name);
    void Release(const char* name);
    bool Click(const char* name, u32 holdMs = 100);

    // The window's close box (also File > Exit, SIGINT, SIGTERM): asks the unit to shut
    // down. PoweredOff tells whether the unit powered off (the emulator would exit).
    void CloseBox();
    bool PoweredOff() const;

    // Lets ms of virtual time pass (5 ms timer passes, each after the unit ran to idle).
    // False when the unit did not become idle.
    bool RunFor(u32 ms);
    // Runs the unit until no task wants the CPU. False when it did not become idle.
    bool Idle();
    // Virtual milliseconds since the boot.
    u32 Now() const;

    // The LCD frame shown, as a screenshot writes it.
    tGoldenPicture Lcd() const { return GoldenPictureOfLcd(); }
    // The 4-bit pixel (grey index) of the frame shown at (x, y).
    u8 LcdPixel(int x, int y) const;
    bool WriteLcdPng(const std::string& path, std::string* error = nullptr) const;
    // The frame shown against tests/golden/<test folder>/<name>.png (support/golden.h).
    ::testing::AssertionResult LcdMatchesGolden(const std::string& name, const tGoldenPlace& place = {}) const {
        return CompareWithGolden(place, name, Lcd());
    }

    // Trace lines since the boot (or the last ClearTrace), oldest first.
    std::vector<std::string> Trace() const;
    // Lines containing text; the index of the first such line at or after `from` (-1 none).
    size_t TraceCount(const std::string& text) const;
    int TraceIndex(const std::string& text, int from = 0) const;
    void ClearTrace();

    // Runs work on the test thread as an interrupt (interrupt enter and exit around it):
    // it may post plain messages, allocate and count references, never block.
    template <class F> void AsInterrupt(F&& work) {
        InterruptEnter();
        work();
        InterruptExit();
    }
    // The first mailbox registered for a package ({0xFFFE, 0} when none is).
    tMailboxId PackageMailbox(u32 package) const;
    // Posts a plain message to the package's mailbox as an interrupt; the post's result
    // (a kernel result code; 1 when the package has no mailbox). Run to idle to have it
    // handled.
    i32 Post(u32 package, const tMessageRef<>& message);
    template <class T, class... A> i32 Post(u32 package, A&&... args) {
        i32 result = 1;
        AsInterrupt([&] {
            tMessageRef<T> m;
            if (NewMessage(m, std::forward<A>(args)...)) result = PostLocked(package, m.Get());
        });
        return result;
    }

    // The probe: a task of the harness (priority kProbePriority, made at its first use)
    // with a mailbox that keeps every message it receives as a notice.
    static constexpr u8 kProbePriority = 60;
    tMailboxId ProbeMailbox();
    // Runs call on the probe task (where it may take mutexes, make requests and sleep),
    // then runs to idle: a call that sleeps on the virtual clock goes on during later
    // RunFor calls. False when the call could not be handed to the task or the unit did
    // not become idle.
    bool RunOnTask(std::function<void()> call);
    // Subscribes the probe to a package's notices: subscribe makes the package's own
    // subscription call with the probe's mailbox, on the probe task.
    bool Subscribe(const std::function<void(tMailboxId probe)>& subscribe);
    // Subscribes the probe to the Sonar notices of new depth, temperature, water speed,
    // sensitivity and range cells (full rows), each with `code`. False when the unit
    // refused one (a list holds three subscribers).
    bool SubscribeToSonar(u16 code = kProbeSonarCode);
    static constexpr u16 kProbeSonarCode = 60;
    // The notices so far (after running to idle), oldest first.
    std::vector<tNotice> Notices();
    // Those of one package and message id.
    std::vector<tNotice> Notices(u32 package, u16 id);
    void ClearNotices();

    // Seeds the shared random generator now, from its fixed start: a seed always gives
    // the same sequence, whatever was drawn before.
    void SeedRandom(u32 seed);

    // Opens a window by group and type as the unit does: the GroupManager is asked to open
    // it, makes it through the installed window creation interface (the unit's window
    // factory, or one a test installed with SetWindowFactory) and shows it over the page.
    // Runs to idle. Gives the interface's result for that identity and, when made, the
    // window's handle number (slot -1 otherwise). The interface goes with the unit: the
    // initializer list installs the unit's factory again at the next boot and at shut-down.
    i32 OpenWindow(u32 group, u32 type, tWindowHandleId* handle = nullptr);

    // Sonar chart views (unit_harness_sonar.cpp). The harness holds the views it is given
    // until ShutDown and names them by a number (0, 1, ...); -1 when none was given.
    // A view made through tInterfaceSonar::CreateChartView on the probe task: the
    // creation's result (0 made, 1 refused, 2 no parent).
    i32 MakeChartView(const tSonarChartViewRequest& request, int* view);
    // The sonar source's primary view of channel 0 or 1 (-1 when it has none).
    int PrimaryChartView(u32 channel);
    // The part of a view's canvas it shows, as 8-bit grey: a derived view's shown width
    // of columns ending at its read position (the newest on the right), its shown height
    // of rows from the read position's row on, wrapping at the canvas; a primary view's
    // whole canvas, oldest column on the left. Empty for a number or handle that names
    // no view.
    tGoldenPicture ChartViewPicture(int view);
    // tInterfaceSonar::MoveZoomView on a view; the window's follow (CallChartView) or
    // scroll by d columns (CallChartViewArg) on the server.
    void MoveChartView(int view, i16 topRow);
    void ScrollChartView(int view, i32 d, bool follow);
    // A view's shown and drawn pairs: the column numbers at its two ends that the window
    // wants and that its canvas holds ({-2, -2} for a number that names no view).
    std::pair<tChartIdPair, tChartIdPair> ChartViewPairs(int view);
    // Lets go of a view (on the probe task); its number names nothing afterwards. All of
    // them with -1, which also forgets their numbers.
    void ReleaseChartView(int view);
    // The column records of a view's history (its own for a primary view, its parent's
    // for a derived view), oldest first and the newest last.
    std::vector<tChartViewEntry> ChartColumnRecords(int view);

    // Bytes of the firmware heap in use now.
    u32 HeapInUse() const;

    // The scratch folder holding the unit's host files ("" when not booted).
    std::string Folder() const;

    // The harness's own state (unit_harness.cpp).
    struct tState;

private:
    ::testing::AssertionResult BootIn(const tHarnessOptions& options, std::unique_ptr<tTempFolder> folder);
    i32 PostLocked(u32 package, tMessage* message);
    int SkinRow(i32 keyCode) const;
    void PressRow(int row, bool down);

    std::unique_ptr<tState> state_;
    bool booted_ = false;
    std::function<void()> beforeStart_;
};

// A test with a freshly booted unit: `unit`.
class UnitHarnessTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(unit.Boot()); }
    void TearDown() override { unit.ShutDown(); }

    tUnitHarness unit;
};
