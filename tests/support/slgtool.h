// Running slgtool from the tests: writing a sonar log into a scratch folder and reading
// its bytes back.
#pragma once

#include "tests/support/run_command.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kernel/types.h"

#ifdef FF_SLGTOOL
inline std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// `slgtool write PATH ARGS`; true when it wrote the file.
inline bool SlgtoolWrite(const std::string& path, const std::string& args) {
    return RunCommand(std::string(FF_SLGTOOL) + " write " + Quoted(path) + " " + args).status == 0;
}

inline std::vector<u8> FileBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<u8>{std::istreambuf_iterator<char>(f), {}};
}
#endif
