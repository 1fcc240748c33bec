// Counting the host threads of the test process, for tests that check that threads they
// caused are gone again.
#pragma once

#include <chrono>
#include <dirent.h>
#include <thread>

// The threads of this process now.
inline int HostThreadCount() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') ++n;
        closedir(d);
    }
    return n;
}

// The count to come back to: taken after one thread has been started and joined, since a
// sanitizer starts a helper thread of its own with the first thread a process makes.
inline int HostThreadBaseline() {
    std::thread([] {}).join();
    return HostThreadCount();
}

// The count once it equals `expected`, or after 10 s: a thread that detached itself (a task
// whose entry returned) may take a moment to go, seconds on a loaded machine under the
// sanitizers.
inline int HostThreadCountSettled(int expected) {
    int n = HostThreadCount();
    for (int i = 0; i < 10000 && n != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        n = HostThreadCount();
    }
    return n;
}
