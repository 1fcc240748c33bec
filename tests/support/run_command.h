// Runs a shell command line for a test and gives its exit status and what it printed
// (standard output, byte for byte; add 2>&1 to the command for standard error too).
#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>

struct tRun {
    int status = -1; // the exit status, -1 when it did not exit normally or did not start
    std::string output;
};

inline tRun RunCommand(const std::string& command) {
    tRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
