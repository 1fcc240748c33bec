// Collects the debug trace lines written while it exists.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "kernel/trace.h"

namespace gaintest {

// Gathers trace lines into one list that the whole process shares, guarded by one lock.
// Constructing a catcher empties the list and points the trace sink at it; destroying it removes
// the sink. Use one catcher at a time, since a second would empty the first one's list.
inline std::mutex& CaughtLock() {
    static std::mutex lock;
    return lock;
}
inline std::vector<std::string>& Caught() {
    static std::vector<std::string> lines;
    return lines;
}

class tTraceCatcher {
public:
    tTraceCatcher() {
        Clear();
        SetTraceSink([](const char* line) {
            std::lock_guard<std::mutex> hold(CaughtLock());
            Caught().emplace_back(line);
        });
    }
    ~tTraceCatcher() { SetTraceSink(nullptr); }
    tTraceCatcher(const tTraceCatcher&) = delete;
    tTraceCatcher& operator=(const tTraceCatcher&) = delete;

    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> hold(CaughtLock());
        return Caught();
    }
    int Count(const std::string& line) {
        int n = 0;
        // Compares against a copy, so the lock is free meanwhile; a line counts only when it
        // matches whole.
        for (const std::string& l : Lines()) n += l == line;
        return n;
    }
    void Clear() {
        std::lock_guard<std::mutex> hold(CaughtLock());
        Caught().clear();
    }
};

} // namespace gaintest
