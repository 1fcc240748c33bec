// Collects the debug trace lines written while it exists, from any thread. One at a time:
// the trace has one sink.
#pragma once

#include "kernel/trace.h"

#include <mutex>
#include <string>
#include <vector>

namespace fftest {

class tTraceCapture {
public:
    tTraceCapture() {
        Clear();
        SetTraceSink(&Catch);
    }
    ~tTraceCapture() { SetTraceSink(nullptr); }
    tTraceCapture(const tTraceCapture&) = delete;
    tTraceCapture& operator=(const tTraceCapture&) = delete;

    // The lines caught so far, oldest first.
    std::vector<std::string> Lines() const {
        std::lock_guard<std::mutex> hold(Lock());
        return Caught();
    }
    void Clear() {
        std::lock_guard<std::mutex> hold(Lock());
        Caught().clear();
    }
    // Lines that are exactly `line`.
    int CountOf(const std::string& line) const {
        int n = 0;
        for (const std::string& l : Lines()) n += l == line;
        return n;
    }
    // Lines holding `text`.
    int CountHolding(const std::string& text) const {
        int n = 0;
        for (const std::string& l : Lines()) n += l.find(text) != std::string::npos;
        return n;
    }
    bool Contains(const std::string& text) const { return CountHolding(text) > 0; }

private:
    static std::mutex& Lock() {
        static std::mutex lock;
        return lock;
    }
    static std::vector<std::string>& Caught() {
        static std::vector<std::string> lines;
        return lines;
    }
    static void Catch(const char* line) {
        std::lock_guard<std::mutex> hold(Lock());
        Caught().emplace_back(line);
    }
};

} // namespace fftest
