#include "host/startup/startup.h"
#include "host/startup/unit_host_cpu.h"

#include "host/display/clipboard.h"
#include "host/frontend/decimal_text.h"
#include "host/startup/executable_name.h"
#include "host/startup/exit_flag.h"
#include "host/headless/headless.h"
#include "host/startup/init_task.h"
#include "host/display/screen_buffer.h"
#include "host/host_globals.h"
#include "host/identity/model.h"
#include "host/sdl/skin_window.h"
#include "host/startup/startup_signals.h"
#include "kernel/component_server.h"
#include "kernel/kernel_lock.h"
#include "kernel/random.h"
#include "kernel/scheduler.h"
#include "kernel/task.h"
#include "kernel/timer.h"
#include "kernel/trace.h"
#include "kernel/virtual_clock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <unistd.h>

namespace {

const char* const kTestWords[] = {"TEST", "LCDTEST", "TUNINGTEST"};

const char kUsage[] = "usage: %s [TEST|LCDTEST|TUNINGTEST] [--headless --script FILE [--virtual-time] [--seed N]]\n"
                      "       %s --help | --version\n";
// After the usage line: the options, the test words, the script steps and the environment.
const char kHelp[] =
    "\n"
    "Runs the unit in its skin window: click the keys or use the PC keys (right-click,\n"
    "Keys); Ctrl+C copies the screen; the close box, SIGINT or SIGTERM turn the unit off.\n"
    "\n"
    "Options:\n"
    "  -h, --help         print this help and exit\n"
    "  --version          print the unit's software version and exit\n"
    "  --headless         run without a window, driven by the script\n"
    "  --script FILE      the script to run (- reads standard input)\n"
    "  --virtual-time     run the unit on the virtual clock (deterministic, fast)\n"
    "  --seed N           seed the unit's random generator with N (0 to 4294967295)\n"
    "  TEST, LCDTEST, TUNINGTEST\n"
    "                     start the factory test modes (in capitals; no other word\n"
    "                     is taken)\n"
    "\n"
    "Script steps, one a line (# starts a comment):\n"
    "  wait MS                         let MS milliseconds pass\n"
    "  idle                            wait until the unit is idle\n"
    "  press|release|click KEY         a key of the unit: UP DOWN LEFT RIGHT MENU EXIT\n"
    "                                  ENTER PAGES ZOUT ZIN POWER WAYPOINT\n"
    "  key down|up NAME                a PC key by its SDL key name\n"
    "  mouse down|move|up|double X Y   the left mouse button at skin coordinates\n"
    "  copy                            Screen Copy (as Ctrl+C)\n"
    "  shot lcd|skin FILE              a PNG of the screen, or of the whole unit with\n"
    "                                  its outside transparent\n"
    "  close                           the window's close box\n"
    "  quit                            turn the unit off and end (also the script's end)\n"
    "\n"
    "The executable's name chooses the model (the names of the links beside it); a\n"
    "name that is no model's starts a unit without a model, as standard error says.\n"
    "\n"
    "Exit status: 0 after power-off, 1 when the unit did not power off within 20 s of\n"
    "quit or a step failed, 2 for bad options, an unknown word, a bad script or no\n"
    "display without --headless.\n"
    "\n"
    "Environment: FISHFINDER_TRACE=1 copies the debug trace to standard error;\n"
    "FISHFINDER_COMn (the device of COM n+1; a port that cannot be opened is named on\n"
    "standard error), FISHFINDER_SLOTS, FISHFINDER_REMOVABLE and FISHFINDER_ATA_DRIVE\n"
    "are described in the README.\n";

} // namespace

std::string NoModelLine(const char* baseName) {
    std::string line = std::string("no model is named \"") + baseName +
                       "\" (or a name it begins with): the unit starts without a model, with the "
                       "defaults (no sonar); the models are";
    for (int i = 0; i < kModelRowCount; ++i) line += std::string(i ? ", " : " ") + GetModelTable()[i].name;
    return line;
}

std::vector<u32> TestModesFromArguments(const std::vector<std::string>& arguments) {
    std::vector<u32> modes;
    for (u32 mode = 1; mode <= 3; ++mode) {
        for (const std::string& a : arguments) {
            if (a == kTestWords[mode - 1]) {
                modes.push_back(mode);
                break;
            }
        }
    }
    return modes;
}

bool ParseEmulatorOptions(int argc, const char* const* argv, tEmulatorOptions& options, std::string& error) {
    options = tEmulatorOptions{};
    bool haveScript = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i] ? argv[i] : "";
        if (a == "--help" || a == "-h") {
            options.help = true; // whatever else the line holds
            return true;
        }
        if (a == "--version") {
            options.version = true; // as --help
            return true;
        }
        if (a == "--headless") {
            options.headless = true;
        } else if (a == "--virtual-time") {
            options.virtualTime = true;
        } else if (a == "--seed" || a.rfind("--seed=", 0) == 0) {
            std::string value;
            if (a == "--seed") {
                if (i + 1 >= argc) {
                    error = "--seed needs a number";
                    return false;
                }
                value = argv[++i] ? argv[i] : "";
            } else {
                value = a.substr(7);
            }
            i64 seed = 0;
            if (!ParseDecimal(value, 0, 0xFFFFFFFFll, seed)) {
                error = "--seed needs a number from 0 to 4294967295, not '" + value + "'";
                return false;
            }
            options.seed = u32(seed);
            options.seeded = true;
        } else if (a == "--script" || a.rfind("--script=", 0) == 0) {
            if (a == "--script") {
                if (i + 1 >= argc) {
                    error = "--script needs a file name";
                    return false;
                }
                options.script = argv[++i];
            } else {
                options.script = a.substr(9);
            }
            haveScript = true;
        } else if (a.size() > 1 && a[0] == '-') {
            error = "unknown option " + a;
            return false;
        } else if (std::find_if(std::begin(kTestWords), std::end(kTestWords),
                                [&](const char* w) { return a == w; }) != std::end(kTestWords)) {
            options.words.push_back(a);
        } else {
            options.unknownWord = a;
        }
    }
    // After the loop, so that --help and --version still answer.
    if (!options.unknownWord.empty()) {
        error = "unknown word '" + options.unknownWord +
                "': the words are TEST, LCDTEST and TUNINGTEST, in capitals ('--help' lists the options)";
        return false;
    }
    if (options.headless && (!haveScript || options.script.empty())) {
        error = "--headless needs --script FILE";
        return false;
    }
    if (!options.headless && (haveScript || options.virtualTime || options.seeded)) {
        error = haveScript ? "--script needs --headless"
                : options.virtualTime ? "--virtual-time needs --headless"
                                      : "--seed needs --headless";
        return false;
    }
    return true;
}

tHostFileNames HostFileNames() { return {ExeSiblingPath(".dat"), ExeSiblingPath(".ini"), ExeSiblingPath(".fl0")}; }

bool StartUnit(const tPackageRow* rows, size_t count, bool virtualTime) {
    SetPackageTable(rows, count);
    if (virtualTime) UseVirtualClock(); // before the kernel starts: time starts at 0
    InstallComponentRegistry();         // packages find each other from the first task on
    KeepUnitOnThisHostCpu();            // before the unit's first thread is made
    SetKernelRunning();
    tTask* init = new tTask(kInitializationPriority, &InitializationTask, nullptr, kInitializationStackBytes,
                            "Initialization");
    if (!init || !init->hasThread) {
        DbgPrintf("Start-up: the Initialization task could not be made");
        return false;
    }
    StartFirstTask(init);
    if (!virtualTime && !StartTimerThread()) {
        DbgPrintf("Start-up: the system timer could not start");
        return false;
    }
    if (virtualTime) StartTimerThread(); // arms the pass schedule only
    return true;
}

int RunEmulator(int argc, char** argv, const tEmulatorSetup& setup) {
    // The name is built ahead of the initializer list (whose entry then leaves it alone):
    // storage's entries derive the settings file's path from it.
    BuildExecutableName();
    SetExecutablePath(argc > 0 ? argv[0] : nullptr);
    tEmulatorOptions options;
    std::string error;
    if (!ParseEmulatorOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "%s: %s\n", GetExeFileName(), error.c_str());
        if (!options.unknownWord.empty()) return 2; // the one line names what is taken
        std::fprintf(stderr, kUsage, GetExeFileName(), GetExeFileName());
        std::fprintf(stderr, "'%s --help' lists the options and script steps.\n", GetExeFileName());
        return 2;
    }
    if (options.help) {
        std::printf(kUsage, GetExeFileName(), GetExeFileName());
        std::fputs(kHelp, stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (options.version) {
        std::printf("%s %s\n", GetExeFileName(), setup.version.empty() ? "(no version)" : setup.version.c_str());
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (MatchModelRow(GetExeFileName()) < 0) {
        std::fprintf(stderr, "%s: %s\n", GetExeFileName(), NoModelLine(GetExeFileName()).c_str());
    }
    std::vector<tScriptStep> steps;
    if (options.headless && !LoadHeadlessScript(options.script, steps, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }

    // Signals first, so that every thread made from here on (the trace copy writer an
    // entry may start, for one) leaves them to the signal thread, which keeps a request
    // until the unit link is set.
    StartShutDownSignalThread();
    // Without a display there is nothing to start: the user asked for a window.
    if (!options.headless && !StartWindowSystem(error)) {
        std::fprintf(stderr, "%s: %s\n", GetExeFileName(), error.c_str());
        std::fflush(nullptr);
        _exit(2); // as at the end below: what the libraries hold goes with the process
    }
    // The global objects, once, on the main thread before any thread of the unit exists.
    if (setup.runInitializers) setup.runInitializers();
    SetUnitLink(setup.link);
    ServeShutDownSignals();
    for (u32 mode : TestModesFromArguments(options.words)) {
        if (setup.link.setTestMode) setup.link.setTestMode(mode);
        if (setup.link.setAlarmsOn) setup.link.setAlarmsOn(false);
    }
    StartClipboardService();

    // Before the first task draws from it, so that a seed always gives the same run.
    if (options.seeded) GlobalRandom().Seed(options.seed);
    int status = 1;
    if (StartUnit(setup.packages, setup.packageCount, options.virtualTime)) {
        status = options.headless ? RunHeadless(steps, options.script, options.virtualTime) : RunSkinWindow();
    }
    RequestExit();
    StopClipboardService();
    TraceCopyDrain(2000); // the trace lines still queued for standard error
    std::fflush(nullptr);
    // The unit's tasks are not torn down: their threads end with the process.
    _exit(status);
}
