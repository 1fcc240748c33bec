// A COM port on the running kernel: the port's thread enters the unit as an interrupt
// and posts what it received to a task's mailbox; the task opens and closes the port.
#include "tests/support/kernel_fixture.h"

#include "host/serial/serial.h"
#include "kernel/heap.h"
#include "kernel/mailbox.h"
#include "kernel/mailbox_registry.h"
#include "kernel/package.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <pty.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

class tMsgReceived : public tMessage {
public:
    tMsgReceived() : tMessage(99, 1) {}
    u32 count = 0;
    u8 bytes[tSerial::kReceiveChunkBytes] = {};
};

struct tReceiver {
    tMailboxId mailbox;
    std::atomic<int> refused{0};
};

// Runs on the port's thread inside interrupt enter and exit.
void PostReceived(void* context, u8* data, u32 count) {
    auto* receiver = static_cast<tReceiver*>(context);
    tMessageRef<tMsgReceived> m;
    if (!NewMessage(m)) return;
    m->count = count;
    std::memcpy(m->bytes, data, count);
    if (tMailboxRegistry::Post(receiver->mailbox, m, kPostTimeoutMs) != 0) ++receiver->refused;
}

class ComOnKernel : public KernelFixture {
protected:
    void TearDown() override {
        ::unsetenv("FISHFINDER_COM2");
        KernelFixture::TearDown();
    }
};

TEST_F(ComOnKernel, PortThreadPostsToATaskThatThenClosesThePort) {
    int master = -1, slave = -1;
    char name[128];
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    ::close(slave);
    termios t;
    ::tcgetattr(master, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(master, TCSANOW, &t);
    ::setenv("FISHFINDER_COM2", name, 1);

    constexpr size_t kBytes = 6000;
    static tSerial serial; // outlives the task's threads
    tReceiver receiver;
    std::string got;
    std::atomic<bool> done{false};
    tTask* task = Spawn(50, "Listener", [&] {
        tMailbox mailbox;
        receiver.mailbox = mailbox.Id();
        EXPECT_TRUE(serial.Open(2, 38400, PostReceived, &receiver));
        Log("open %d", int(serial.IsOpen(2)));
        while (got.size() < kBytes) {
            tMessageRef<> m;
            if (mailbox.Receive(kWaitForever, m) != 0) continue;
            auto* r = static_cast<tMsgReceived*>(m.Get());
            got.append(reinterpret_cast<char*>(r->bytes), r->count);
        }
        serial.Close(2); // joins the port's thread through a host wait
        Log("closed %d", int(serial.IsOpen(2)));
        done = true;
    });
    const u32 heapBefore = HeapBytesInUse(); // the task's control block included
    Start(task);
    ASSERT_EQ(Logged(), std::vector<std::string>{"open 1"});

    std::string sent(kBytes, 0);
    for (size_t i = 0; i < kBytes; ++i) sent[i] = char('A' + i % 23);
    std::thread writer([&] {
        for (size_t at = 0; at < kBytes; at += 500) {
            ASSERT_EQ(::write(master, sent.data() + at, 500), 500);
            std::this_thread::sleep_for(1ms);
        }
    });
    const auto bound = std::chrono::steady_clock::now() + 30s; // generous for a loaded machine
    while (!done && std::chrono::steady_clock::now() < bound) {
        ASSERT_TRUE(RunUntilIdle());
        std::this_thread::sleep_for(1ms);
    }
    writer.join();
    ASSERT_TRUE(done.load());
    EXPECT_EQ(got, sent);
    EXPECT_EQ(receiver.refused.load(), 0);
    EXPECT_EQ(Logged(), (std::vector<std::string>{"open 1", "closed 0"}));
    EXPECT_EQ(serial.Users(), 0);
    EXPECT_EQ(HeapBytesInUse(), heapBefore);
    ::close(master);
}

} // namespace
