// The KeyServer on a running kernel, called as the front end calls it: inside interrupt
// enter and exit. The key echo goes out of COM port 1, here a pseudo-terminal whose far
// end the test reads.
#include "tests/support/kernel_fixture.h"

#include "host/serial/serial.h"
#include "kernel/mailbox.h"
#include "kernel/mailbox_registry.h"
#include "kernel/package.h"
#include "windows/key_server/key_server.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

class KeyServerTest : public KernelFixture {
protected:
    void SetUp() override {
        KernelFixture::SetUp();
        KeyServer().ResetForTests();
    }
    void TearDown() override {
        KeyServer().ResetForTests();
        EXPECT_EQ(TraceCount("Kernel misuse"), 0u) << "nothing here may block inside an interrupt";
        KernelFixture::TearDown();
    }

    void StartKernel() {
        Start(Spawn(50, "First", [] {}));
    }
    void KeyDown(u32 key) {
        AsInterrupt([key] { KeyServer().OnFrontEndKeyDown(key); });
    }
    void KeyUp(u32 key) {
        AsInterrupt([key] { KeyServer().OnFrontEndKeyUp(key); });
    }
    void Mouse(i32 x, i32 y, u32 buttons) {
        AsInterrupt([=] { KeyServer().OnFrontEndMouseStatus(x, y, buttons); });
    }
};

// A pseudo-terminal standing in for the cable on COM port 1; a task opens the port and
// closes it when told.
class KeyEchoTest : public KeyServerTest {
protected:
    void SetUp() override {
        KeyServerTest::SetUp();
        int slave = -1;
        char name[128];
        ASSERT_EQ(::openpty(&master_, &slave, name, nullptr, nullptr), 0);
        ::close(slave); // the port opens its own
        termios t;
        ::tcgetattr(master_, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(master_, TCSANOW, &t);
        ::setenv("FISHFINDER_COM1", name, 1);
        Start(Spawn(50, "Port", [this] {
            Serial().Open(
                1, 4800, [](void*, u8*, u32) {}, nullptr);
            tMailbox control;
            control_ = control.Id();
            control.Receive(kWaitForever);
            Serial().Close(1);
        }));
        ASSERT_TRUE(Serial().IsOpen(1));
        ASSERT_EQ(ReadFar(1), std::string(1, '\0')) << "the line's settling byte";
    }
    void TearDown() override {
        tMessageRef<> close;
        if (NewMessage(close, 99u, u16(1))) tMailboxRegistry::Post(control_, close, kPostTimeoutMs);
        close.Reset();
        EXPECT_TRUE(RunUntilIdle());
        EXPECT_FALSE(Serial().IsOpen(1));
        EXPECT_EQ(ReadFar(1, 0ms), "") << "nothing after what the test read";
        ::close(master_);
        ::unsetenv("FISHFINDER_COM1");
        KeyServerTest::TearDown();
    }

    // Reads from the far end until `n` bytes came or `wait` passed without any.
    std::string ReadFar(size_t n, std::chrono::milliseconds wait = 2000ms) {
        std::string out;
        auto end = std::chrono::steady_clock::now() + wait;
        do {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 10) > 0 && (p.revents & POLLIN)) {
                char buf[256];
                ssize_t got =
                    ::read(master_, buf, sizeof buf < n - out.size() ? sizeof buf : n - out.size());
                if (got > 0) out.append(buf, size_t(got));
            }
        } while (out.size() < n && std::chrono::steady_clock::now() < end);
        return out;
    }

    int master_ = -1;
    tMailboxId control_ = kNoMailbox;
};

// With the echo off a press only sets the key-activity byte; with it on, each press (not
// a release) goes out as one sentence with its checksum and one CR LF.
TEST_F(KeyEchoTest, EchoOnSendsExactlyTheSentenceAndOffNothing) {
    EXPECT_FALSE(KeyServer().KeyEcho());
    KeyDown(6);
    KeyUp(6);
    EXPECT_TRUE(KeyServer().TakeKeyActivity());
    EXPECT_FALSE(KeyServer().TakeKeyActivity());

    KeyServer().SetKeyEcho(true);
    KeyDown(6);
    KeyUp(6);
    KeyDown(12);
    KeyServer().SetKeyEcho(false);
    KeyDown(2);
    // The port sends in order: had the first press gone out, it would come first.
    const std::string want = "$PBRMKEY,6*40\r\n$PBRMKEY,12*75\r\n";
    EXPECT_EQ(ReadFar(want.size()), want);
    KeyServer().SetKeyEcho(true);
    KeyUp(2);
    KeyDown(0);
    const std::string last = "$PBRMKEY,0*46\r\n";
    EXPECT_EQ(ReadFar(last.size()), last);
}

struct Received {
    u16 code;
    u32 tag;
    u32 key;
    u16 slot;
    bool operator==(const Received&) const = default;
};

std::vector<Received> Drain(tMailbox& box) {
    std::vector<Received> out;
    tMessageRef<> m;
    while (box.Poll(m) == 0) {
        EXPECT_EQ(m->packageId, kKeyServerPackageId);
        if (m->messageId == kMsgKYKeyDown) {
            const auto* key = static_cast<const tMsgKYKeyDown*>(m.Get());
            out.push_back({m->messageId, key->listenerTag, key->keyCode, m->postedToSlot});
        } else {
            const auto* key = static_cast<const tMsgKYKeyUp*>(m.Get());
            out.push_back({m->messageId, key->listenerTag, key->keyCode, m->postedToSlot});
        }
    }
    return out;
}

// Two listeners whose mailboxes lead to one queue: each key goes to each in list order,
// carrying that listener's tag.
TEST_F(KeyServerTest, ListenersGetTheirTagsInOrder) {
    StartKernel();
    tMailbox shared, first, second;
    first.RedirectTo(shared.Id());
    second.RedirectTo(shared.Id());
    ASSERT_TRUE(KeyServer().AddListener(70, first.Id()));
    ASSERT_TRUE(KeyServer().AddListener(3, second.Id()));
    const u16 a = first.Id().slot, b = second.Id().slot;

    KeyDown(10);
    KeyUp(10);
    EXPECT_EQ(Drain(shared), (std::vector<Received>{
                                 {0, 70, 10, a}, {0, 3, 10, b}, {1, 70, 10, a}, {1, 3, 10, b}}));

    // Adding a listed mailbox again only changes its tag; a removed one hears nothing.
    ASSERT_TRUE(KeyServer().AddListener(71, first.Id()));
    EXPECT_EQ(KeyServer().ListenerCount(), 2);
    KeyDown(1);
    KeyServer().RemoveListener(first.Id());
    KeyUp(1);
    EXPECT_EQ(Drain(shared), (std::vector<Received>{{0, 71, 1, a}, {0, 3, 1, b}, {1, 3, 1, b}}));
}

TEST_F(KeyServerTest, ListenerListHoldsEight) {
    std::optional<tMailbox> boxes[tKeyServer::kMaxListeners + 1];
    for (int i = 0; i <= tKeyServer::kMaxListeners; ++i) {
        boxes[i].emplace();
        EXPECT_EQ(KeyServer().AddListener(u32(i), boxes[i]->Id()), i < tKeyServer::kMaxListeners)
            << i;
    }
    EXPECT_EQ(KeyServer().ListenerCount(), tKeyServer::kMaxListeners);
}

struct Pointer {
    u32 tag;
    u16 x;
    u16 y;
    u32 buttons;
    bool operator==(const Pointer&) const = default;
};

// Pointer reports are held to the 480 x 480 screen, and one within a pixel of the last
// report with the same buttons is dropped as jitter. They are not key activity.
TEST_F(KeyServerTest, MouseStatusIsClampedAndJitterDropped) {
    StartKernel();
    tMailbox box;
    ASSERT_TRUE(KeyServer().AddListener(9, box.Id()));
    struct Step {
        i32 x, y;
        u32 buttons;
        bool posted;
        u16 wantX, wantY;
    } steps[] = {
        {-5, 600, 0, true, 0, 479}, // held to the screen
        {1, 478, 0, false, 0, 0},   // within a pixel: jitter
        {-40, 900, 0, false, 0, 0}, // the same place once held
        {2, 479, 0, true, 2, 479},  // two pixels is a move
        {2, 479, 1, true, 2, 479},  // a button change always counts
        {3, 478, 1, false, 0, 0},
        {479, 0, 1, true, 479, 0},
        {0x7FFFFFFF, -0x7FFFFFFF - 1, 1, false, 0, 0}, // held to the same place
        {-0x7FFFFFFF - 1, 0x7FFFFFFF, 2, true, 0, 479},
    };
    for (const Step& s : steps) {
        Mouse(s.x, s.y, s.buttons);
        tMessageRef<> m;
        const bool got = box.Poll(m) == 0;
        ASSERT_EQ(got, s.posted) << s.x << "," << s.y;
        if (!got) continue;
        ASSERT_EQ(m->packageId, kKeyServerPackageId);
        ASSERT_EQ(m->messageId, kMsgKYMouseStatus);
        const auto* status = static_cast<const tMsgKYMouseStatus*>(m.Get());
        EXPECT_EQ((Pointer{status->listenerTag, status->x, status->y, status->buttons}),
                  (Pointer{9, s.wantX, s.wantY, s.buttons}))
            << s.x << "," << s.y;
    }
    EXPECT_FALSE(KeyServer().TakeKeyActivity());
}

} // namespace
