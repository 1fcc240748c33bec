// Holds the EventGenerator server's task mutex for a scope; a lock that was refused
// (misuse outside a task, reported by the mutex) is not given back.
#pragma once

#include "kernel/mutex.h"

class tServerScope {
public:
    explicit tServerScope(tMutex& m) : m_(m), held_(m.Lock()) {}
    ~tServerScope() {
        if (held_) m_.Unlock();
    }
    tServerScope(const tServerScope&) = delete;
    tServerScope& operator=(const tServerScope&) = delete;

private:
    tMutex& m_;
    bool held_;
};
