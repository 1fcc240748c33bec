// Test helpers: run the emulator executable (built beside the tests) from a temporary
// folder through a symlink, as a user would start it, and read what it left behind.
#pragma once

#include "host/display/png_writer.h"
#include "tests/support/beside_program.h"
#include "tests/support/file_bytes.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_folder.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fftest {

// A temporary folder holding a symlink "<name>" to the emulator.
class tUnitFolder {
public:
    explicit tUnitFolder(const std::string& name = "fishfinder") : name_(name) {
        ok_ = symlink(EmulatorPath().c_str(), Path(name_).c_str()) == 0;
    }
    bool Ok() const { return ok_; }
    std::string Path(const std::string& file) const { return folder_ / file; }
    std::string Exe() const { return Path(name_); }

private:
    tTempFolder folder_{"ff_unit_"};
    std::string name_;
    bool ok_ = false;
};

// A started process with its standard output and error going to a file.
struct tProcess {
    pid_t pid = -1;
    std::string outputFile;

    tProcess() = default;
    tProcess(const tProcess&) = delete;
    tProcess& operator=(const tProcess&) = delete;
    // A test that ends early leaves no emulator behind.
    ~tProcess() {
        if (pid > 0) Wait(0);
    }

    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
               const std::string& output, const std::string& workDir) {
        outputFile = output;
        std::vector<std::string> env;
        // The test's own variables replace inherited ones of the same name (the unit
        // harness, run earlier in this process, closes the COM ports in the environment).
        auto givenByTest = [&](const std::string& v) {
            const std::string name = v.substr(0, v.find('=') + 1);
            for (const std::string& x : extraEnv)
                if (x.rfind(name, 0) == 0) return true;
            return false;
        };
        for (char** e = environ; *e; ++e) {
            std::string v = *e;
            if (v.rfind("FISHFINDER_TRACE=", 0) == 0 || v.rfind("DISPLAY=", 0) == 0 ||
                v.rfind("WAYLAND_DISPLAY=", 0) == 0 || givenByTest(v))
                continue;
            env.push_back(v);
        }
        for (const std::string& v : extraEnv) env.push_back(v);
        // COM ports that the test does not name stay closed (not the machine's lines).
        for (int port = 0; port < 4; ++port) {
            const std::string name = "FISHFINDER_COM" + std::to_string(port) + "=";
            bool named = false;
            for (const std::string& v : env) named = named || v.rfind(name, 0) == 0;
            if (!named) env.push_back(name + "none");
        }
        std::vector<char*> envp, args;
        for (std::string& v : env) envp.push_back(v.data());
        envp.push_back(nullptr);
        std::vector<std::string> argvCopy = argv;
        for (std::string& a : argvCopy) args.push_back(a.data());
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
#if defined(__GLIBC__)
        posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
#endif
        int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return rc == 0;
    }

    // Exit status, or -1 on a signal / timeout (the process is then killed).
    int Wait(int timeoutMs) {
        for (int waited = 0;; waited += 20) {
            int status = 0;
            pid_t r = waitpid(pid, &status, WNOHANG);
            if (r == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (waited >= timeoutMs) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                pid = -1;
                return -1;
            }
            usleep(20000);
        }
    }

    std::string Output() const { return ReadFile(outputFile); }
};

// Runs a shell command and returns its standard output (status in *status).
inline std::string Shell(const std::string& command, int* status = nullptr) {
    tRun run = RunCommand(command);
    if (status) *status = run.status;
    return std::move(run.output);
}

// socat joining two addresses (pseudo-terminals made as links in the unit's folder, a
// loop-back pipe ...), its output in socat.txt there. True once every link exists.
inline bool StartSocat(tProcess& socat, const tUnitFolder& unit, const std::string& a, const std::string& b,
                       const std::vector<std::string>& links) {
    if (!socat.Start({"/usr/bin/socat", a, b}, {}, unit.Path("socat.txt"), unit.Path(""))) return false;
    auto allThere = [&] {
        for (const std::string& link : links)
            if (access(link.c_str(), F_OK) != 0) return false;
        return true;
    };
    for (int waited = 0; waited < 60000 && !allThere(); waited += 10) usleep(10000);
    return allThere();
}

// Index of the first line holding text at or after `from`, or npos.
inline size_t FindLine(const std::string& output, const std::string& text, size_t from = 0) {
    return output.find(text, from);
}

} // namespace fftest
