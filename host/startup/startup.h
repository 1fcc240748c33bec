// Start-up of the emulator: the command line, the host file names, the kernel with its
// first task, and then the window (or the headless script) until the unit powers off.
#pragma once

#include "host/frontend/unit_link.h"
#include "kernel/package_row.h"
#include "kernel/types.h"

#include <string>
#include <vector>

// Factory test start modes: "TEST" 1, "LCDTEST" 2, "TUNINGTEST" 3. Only whole arguments
// count (a folder named TEST in the executable's path sets nothing). The modes come out
// in that word order, so the last one named decides.
std::vector<u32> TestModesFromArguments(const std::vector<std::string>& arguments);

struct tEmulatorOptions {
    bool headless = false;
    std::string script;      // with headless: the script file, "-" for standard input
    bool virtualTime = false;
    bool seeded = false;     // --seed N: the random generator seeded with `seed` first
    u32 seed = 0;
    bool help = false;       // --help or -h: print the usage and exit
    bool version = false;    // --version: print the software version and exit
    std::vector<std::string> words; // the test words given (TEST, LCDTEST, TUNINGTEST)
    std::string unknownWord;        // a word that is none of them (refused)
};
// Parses argv[1..]. False with a message for unknown options, missing values and a word
// that is no test word (then unknownWord holds it and the message is one whole line).
bool ParseEmulatorOptions(int argc, const char* const* argv, tEmulatorOptions& options, std::string& error);

// The host files beside the executable: settings image, window position, first card.
struct tHostFileNames {
    std::string dat, ini, fl0;
};
tHostFileNames HostFileNames();

// Starts the unit: the kernel-running flag, the Initialization task as the first task
// (it starts the package table) and the system timer. The calling thread and the unit's
// threads then share the host CPU it runs on (unit_host_cpu.h). With virtualTime the system runs
// on the virtual clock, driven by the headless script. False when the kernel could not
// start.
bool StartUnit(const tPackageRow* rows, size_t count, bool virtualTime);

// What app/ hands to start-up: the package table, the global initializers and the calls
// into the packages.
struct tEmulatorSetup {
    const tPackageRow* packages = nullptr;
    size_t packageCount = 0;
    void (*runInitializers)() = nullptr;
    tUnitLink link;
    // What --version prints after the executable's name.
    std::string version;
};

// The line standard error shows when the executable's name is no model's: which unit
// starts instead, and the names that are models'.
std::string NoModelLine(const char* baseName);

// The whole program: options, initializers, test words, start-up, then the window or the
// headless script. Returns the process's exit status: 0 after power-off, 1 when the unit
// did not power off (or no window could be made), 2 for bad options or a bad script.
int RunEmulator(int argc, char** argv, const tEmulatorSetup& setup);
