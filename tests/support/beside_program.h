// Paths of the programs built beside a test or benchmark program: each preset's build
// folder holds tests/, bench/, app/ and tools/ side by side.
#pragma once

#include <string>
#include <unistd.h>

namespace fftest {

// This program's own path, "" when it cannot be read.
inline std::string ThisProgramPath() {
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    return std::string(self, size_t(n));
}

// `relative` taken from this program's folder: build/<preset>/tests/x_tests with
// "../app/fishfinder" gives build/<preset>/tests/../app/fishfinder.
inline std::string BesideThisProgram(const std::string& relative) {
    const std::string self = ThisProgramPath();
    if (self.empty()) return "";
    return self.substr(0, self.find_last_of('/')) + "/" + relative;
}

// The emulator of the same build.
inline std::string EmulatorPath() { return BesideThisProgram("../app/fishfinder"); }

} // namespace fftest
