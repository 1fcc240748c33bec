// What the tests' window factories share: a window just made is handed over with a
// resource handle of its own (or deleted when it cannot have one), and the handles are
// numbered in the order they are given out.
#pragma once

#include "kernel/handle.h"
#include "windows/window/window.h"
#include "windows/window/window_factory_port.h"

class tNumberingWindowFactory : public tWindowFactoryPort {
public:
    bool RegisterWindow(tWindow& window, tHandle& handle) override {
        if (tResourceHandle::Attach(&window, handle) != 0) return false;
        window.SetHandleId({i16(nextSlot_++ & 0x7FFF), 1, NextSerial()});
        return true;
    }

protected:
    explicit tNumberingWindowFactory(u32 firstSerial = 1) : serial_(firstSerial) {}

    // CreateWindow's result for a window just made (null: the heap had no room).
    u32 HandOver(tWindow* made, tHandle& window) {
        if (!made) return kWindowNoMemory;
        if (!RegisterWindow(*made, window)) {
            DeleteResourceObject(made);
            return kWindowNoMemory;
        }
        return kWindowCreated;
    }

    // The serial of the next handle; by default one more each time.
    virtual u32 NextSerial() { return serial_++; }

    u32 serial_;

private:
    i32 nextSlot_ = 0;
};
