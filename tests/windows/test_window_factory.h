// A window factory for tests: makes tTestWindow for the identities it was given, on the
// screen canvas and owner lock it was built with, and numbers the handles it gives out.
#pragma once

#include "kernel/handle.h"
#include "window_fixture.h"

#include <vector>

class tTestWindowFactory : public tWindowFactoryPort {
public:
    tTestWindowFactory(tMutex* ownerLock, const tHandle& screen) : ownerLock_(ownerLock), screen_(screen) {}

    // Identities it makes, each as a 100 x 60 window at (10, 10).
    std::vector<tWindowIdentity> known;

    u32 CreateWindow(const tWindowIdentity& identity, tWindowParameters*, tHandle& window) override {
        bool found = false;
        for (const tWindowIdentity& id : known) found = found || id == identity;
        if (!found) return kWindowNoClass;
        tTestWindow* made = new tTestWindow(identity, 10u | 10u << 16, 100u | 60u << 16, 0, 0, ownerLock_, screen_,
                                            this, 0);
        if (!made) return kWindowNoMemory;
        if (!RegisterWindow(*made, window)) {
            DeleteResourceObject(made);
            return kWindowNoMemory;
        }
        return kWindowCreated;
    }

    bool RegisterWindow(tWindow& window, tHandle& handle) override {
        if (tResourceHandle::Attach(&window, handle) != 0) return false;
        window.SetHandleId({i16(nextSlot_++), 1, serial_++});
        return true;
    }

private:
    tMutex* ownerLock_;
    tHandle screen_;
    i32 nextSlot_ = 0;
    u32 serial_ = 1000;
};
