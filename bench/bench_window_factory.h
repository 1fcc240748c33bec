// The window factory of the window benchmarks: windows made on the benchmark's canvas
// and owner lock, numbered as the tests' factories number them; it makes no window of
// its own unless a benchmark says how.
#pragma once

#include "tests/support/numbering_window_factory.h"
#include "windows/window/window_making.h"

class tBenchWindowFactory : public tNumberingWindowFactory {
public:
    tBenchWindowFactory(tMutex* lock, const tHandle& surface) : lock_(lock), surface_(surface) {}
    tWindowMaking Making(const tWindowIdentity& id, tWindowParameters* parameters = nullptr) {
        tWindowMaking m;
        m.identity = id;
        m.ownerLock = lock_;
        m.surface = surface_;
        m.factory = this;
        m.parameters = parameters;
        return m;
    }
    u32 CreateWindow(const tWindowIdentity&, tWindowParameters*, tHandle&) override { return kWindowNoClass; }

private:
    tMutex* lock_;
    tHandle surface_;
};
