// A window factory for tests: makes tTestWindow for the identities it was given, on the
// screen canvas and owner lock it was built with, and numbers the handles it gives out.
#pragma once

#include "kernel/handle.h"
#include "tests/support/numbering_window_factory.h"
#include "window_fixture.h"

#include <memory>
#include <vector>

class tTestWindowFactory : public tNumberingWindowFactory {
public:
    tTestWindowFactory(tMutex* ownerLock, const tHandle& screen)
        : tNumberingWindowFactory(1000), ownerLock_(ownerLock), screen_(screen) {}

    // Identities it makes, each as a 100 x 60 window at (10, 10).
    std::vector<tWindowIdentity> known;

    u32 CreateWindow(const tWindowIdentity& identity, tWindowParameters*, tHandle& window) override {
        bool found = false;
        for (const tWindowIdentity& id : known) found = found || id == identity;
        if (!found) return kWindowNoClass;
        tTestWindow* made = new tTestWindow(identity, 10u | 10u << 16, 100u | 60u << 16, 0, 0, ownerLock_, screen_,
                                            this, 0);
        return HandOver(made, window);
    }

private:
    tMutex* ownerLock_;
    tHandle screen_;
};

// A window test on a 480 x 480 screen with a test factory, for windows that register
// themselves (pop-up boxes, the keyboard). The handles the recorded requests hold are
// let go before the factory that registered them.
class FullScreenWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        canvas = nullptr;
        screen.Release();
        ASSERT_TRUE(MakeScreen(480, 480));
        factory = std::make_unique<tTestWindowFactory>(ownerLock, screen);
    }
    void TearDown() override {
        WindowTest::TearDown();
        factory.reset();
    }

    std::unique_ptr<tTestWindowFactory> factory;
};
