// Windows as the broadcast's listeners: a window with event ids joins the EventGenerator's
// list when it is activated, hears its events through its locked command form, and leaves
// the list when it goes; a broadcast holding its listener keeps its memory.
#include "tests/services/event_generator_fixture.h"

#include "services/event_generator/window_listeners.h"
#include "tests/support/trace_capture.h"
#include "windows/window/window.h"
#include "windows/window/window_hooks.h"

#include <vector>

namespace {

class tListeningWindow : public tWindow {
public:
    tListeningWindow(tMutex* owner, std::vector<u32>* heard)
        : tWindow({3, 7}, 0, 100u | 60u << 16, 0, 0, owner, tHandle(), nullptr, 0), heard_(heard) {}
    void OnCommand(u32 eventId, u32) override { heard_->push_back(eventId); }

private:
    std::vector<u32>* heard_;
};

TEST_F(EventGeneratorFixture, WindowsWithEventIdsHearTheBroadcastUntilTheyGo) {
    const tWindowHooks before = WindowHooks();
    // Kernel lock misuse reported while the test runs (a reference dropped without the lock).
    fftest::tTraceCapture trace;
    InstallWindowListeners();
    StartWithEventGenerator();
    tMutex owner;
    std::vector<u32> heard;
    tWindowRef window;
    OnTask([&] {
        tListeningWindow* made = new tListeningWindow(&owner, &heard);
        window.Assign(made);
        made->ListenTo(8);
        made->ListenTo(17);
        made->HandleEvent(0, 0, 0); // activation joins the list
    });
    EXPECT_EQ(Read([] { return EventGenerator().ListenerCount(); }), 1);
    for (u32 event : {8u, 3u, 17u}) {
        PostToEventGenerator<tMsgEGRedrawEvent>(event);
        ASSERT_TRUE(RunUntilIdle());
    }
    EXPECT_EQ(heard, (std::vector<u32>{8, 17}));

    // The window goes: it leaves the list and hears nothing more.
    OnTask([&] { window->Destroy(); });
    EXPECT_EQ(Read([] { return EventGenerator().ListenerCount(); }), 0);
    PostToEventGenerator<tMsgEGRedrawEvent>(8);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(heard, (std::vector<u32>{8, 17}));
    OnTask([&] { window.Reset(); });
    SetWindowHooks(before);
    // Holding and dropping the listeners' references took the kernel lock each time.
    EXPECT_EQ(trace.CountHolding("KernelUnlock") + trace.CountHolding("ReleaseRef"), 0);
}

} // namespace
