#include "host/serial/serial.h"
#include "host/serial/serial_line.h"
#include "kernel/kernel_lock.h"
#include "kernel/trace.h"
#include "tests/support/trace_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// The bound on waits for the port's threads: generous for a loaded machine; a condition
// met ends the wait at once.
constexpr auto kBound = 30s;

void NoEntry() {}

// A pseudo-terminal pair standing in for a serial cable: the port opens the slave, the
// test plays the far end on the master.
class ComPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No task runs in these tests: port threads enter the unit without waiting for
        // a CPU, but the kernel lock guards the heap and the counts as in the system.
        SetKernelRunning();
        SetSerialUnitEntryForTests(NoEntry, NoEntry);
        for (int i = 0; i < 2; ++i) {
            int slave = -1;
            char name[128];
            ASSERT_EQ(::openpty(&master_[i], &slave, name, nullptr, nullptr), 0);
            ::close(slave); // the port opens its own
            slaveName_[i] = name;
            termios t;
            ::tcgetattr(master_[i], &t);
            ::cfmakeraw(&t);
            ::tcsetattr(master_[i], TCSANOW, &t);
        }
        ::setenv("FISHFINDER_COM0", slaveName_[0].c_str(), 1);
        ::setenv("FISHFINDER_COM1", slaveName_[1].c_str(), 1);
        received_.clear();
        trace_.Clear();
    }
    void TearDown() override {
        serial_.Close();
        EXPECT_EQ(CountTraces("Null pointer"), 0); // no stray frees of absent blocks
        for (int fd : master_) {
            if (fd >= 0) ::close(fd);
        }
        ::unsetenv("FISHFINDER_COM0");
        ::unsetenv("FISHFINDER_COM1");
        SetSerialUnitEntryForTests(nullptr, nullptr);
    }

    static void Receive(void* context, u8* data, u32 count) {
        auto* self = static_cast<ComPortTest*>(context);
        std::lock_guard<std::mutex> lock(self->mutex_);
        self->received_.append(reinterpret_cast<char*>(data), count);
    }

    // Reads from the far end until `n` bytes came or the bound passed.
    std::string ReadFar(int i, size_t n) {
        std::string out;
        auto end = std::chrono::steady_clock::now() + kBound;
        while (out.size() < n && std::chrono::steady_clock::now() < end) {
            pollfd p{master_[i], POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) {
                char buf[256];
                ssize_t got = ::read(master_[i], buf, std::min(sizeof buf, n - out.size()));
                if (got > 0) out.append(buf, size_t(got));
            }
        }
        return out;
    }
    std::string WaitReceived(size_t n) {
        auto end = std::chrono::steady_clock::now() + kBound;
        while (std::chrono::steady_clock::now() < end) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (received_.size() >= n) return received_;
            }
            std::this_thread::sleep_for(2ms);
        }
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }
    int CountTraces(const char* text) const { return trace_.CountHolding(text); }
    bool WaitClosed(i16 port) {
        return WaitUntil([&] { return !serial_.IsOpen(port); });
    }
    template <class F> static bool WaitUntil(F cond) {
        const auto end = std::chrono::steady_clock::now() + kBound;
        while (!cond() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(5ms);
        return cond();
    }

    fftest::tTraceCapture trace_; // outlives the port's threads
    tSerial serial_;
    int master_[2] = {-1, -1};
    std::string slaveName_[2];
    std::mutex mutex_;
    std::string received_;
};

TEST_F(ComPortTest, BytesFlowBothWaysAtSeveralSpeeds) {
    for (u32 speed : {4800u, 9600u, 38400u, 115200u}) {
        SCOPED_TRACE(speed);
        ASSERT_TRUE(serial_.Open(0, speed, Receive, this));
        ASSERT_TRUE(serial_.IsOpen(0));
        EXPECT_EQ(ReadFar(0, 1), std::string(1, '\0')); // the line's settling byte

        termios t;
        ASSERT_EQ(::tcgetattr(master_[0], &t), 0);
        EXPECT_EQ(cfgetospeed(&t), speed == 4800 ? B4800 : speed == 9600 ? B9600 : speed == 38400 ? B38400 : B115200);
        EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
        EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);

        std::string out = "$GPDBT,12.3,f,3.7,M,2.0,F*00\r\n";
        ASSERT_TRUE(serial_.Write(0, out.data(), u32(out.size())));
        EXPECT_EQ(ReadFar(0, out.size()), out);

        std::string in(3000, 'x'); // more than one receive chunk
        for (size_t i = 0; i < in.size(); ++i) in[i] = char('a' + i % 26);
        ASSERT_EQ(::write(master_[0], in.data(), in.size()), ssize_t(in.size()));
        EXPECT_EQ(WaitReceived(in.size()), in);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            received_.clear();
        }
        serial_.Close(0);
        EXPECT_FALSE(serial_.IsOpen(0));
    }
}

TEST_F(ComPortTest, RefusedCalls) {
    const char b = 'b';
    EXPECT_FALSE(serial_.Write(4, &b, 1));
    EXPECT_FALSE(serial_.Write(0, &b, 1)); // never opened
    EXPECT_FALSE(serial_.Open(-1, 4800, Receive, this));
    EXPECT_FALSE(serial_.Open(4, 4800, Receive, this));

    ASSERT_TRUE(serial_.Open(0, 4800, Receive, this));
    EXPECT_FALSE(serial_.Open(0, 4800, Receive, this)); // open already: only the speed
}

// FISHFINDER_COM<n>=none keeps the port closed: no thread, no device, no trace.
TEST_F(ComPortTest, PortNamedNoneStaysClosed) {
    ::setenv("FISHFINDER_COM0", "none", 1);
    EXPECT_TRUE(IsSerialPortDisabled(0));
    EXPECT_FALSE(IsSerialPortDisabled(1));
    EXPECT_FALSE(serial_.Open(0, 4800, Receive, this));
    EXPECT_FALSE(serial_.IsOpen(0));
    EXPECT_EQ(serial_.Users(), 0);
    const char b = 'b';
    EXPECT_FALSE(serial_.Write(0, &b, 1));
    EXPECT_EQ(CountTraces("COM1"), 0);
}

TEST_F(ComPortTest, SecondOpenOfTheSameDeviceIsRefused) {
    ASSERT_TRUE(serial_.Open(0, 4800, Receive, this));
    ::setenv("FISHFINDER_COM1", slaveName_[0].c_str(), 1);
    EXPECT_TRUE(serial_.Open(1, 4800, Receive, this)); // the thread reports the failure
    EXPECT_FALSE(serial_.IsOpen(1));
    const char b = 'b';
    EXPECT_FALSE(serial_.Write(1, &b, 1));
    EXPECT_EQ(CountTraces("cannot open"), 1);
    EXPECT_EQ(SerialLineOpen(slaveName_[0].c_str(), 4800), -1);
    EXPECT_EQ(errno, EBUSY);
    EXPECT_TRUE(serial_.IsOpen(0));
}

TEST_F(ComPortTest, QueueHoldsAtMostFortyBlocks) {
    ASSERT_TRUE(serial_.Open(0, 4800, Receive, this));
    ASSERT_EQ(ReadFar(0, 1).size(), 1u);
    // Fill the far end's input so that writes stall, then count what the queue takes.
    std::string big(64 * 1024, 'z');
    int accepted = 0;
    for (int i = 0; i < 200; ++i) accepted += serial_.Write(0, big.data(), u32(big.size()));
    EXPECT_GE(accepted, tSerial::kMaxQueuedBlocks);
    EXPECT_LE(accepted, tSerial::kMaxQueuedBlocks + 2); // plus what was already handed on
}

TEST_F(ComPortTest, SpeedChangeWithFillSendsZerosAroundTheSwitch) {
    ASSERT_TRUE(serial_.Open(0, 4800, Receive, this));
    ASSERT_EQ(ReadFar(0, 1).size(), 1u);
    serial_.SetBaudRate(0, 38400, true);
    // 17 zeros at the old speed, the settling zero of the new speed, then the delayed one.
    std::string zeros = ReadFar(0, 19);
    EXPECT_EQ(zeros, std::string(19, '\0'));
    termios t;
    ASSERT_EQ(::tcgetattr(master_[0], &t), 0);
    EXPECT_EQ(cfgetospeed(&t), speed_t(B38400));
    // Bytes queued afterwards go out at the new speed, in order.
    ASSERT_TRUE(serial_.Write(0, "after", 5));
    EXPECT_EQ(ReadFar(0, 5), "after");
}

TEST_F(ComPortTest, LineErrorClosesThePortOnceInsteadOfSpinning) {
    ASSERT_TRUE(serial_.Open(0, 9600, Receive, this));
    ASSERT_EQ(ReadFar(0, 1).size(), 1u);
    ::close(master_[0]); // the adapter is unplugged
    master_[0] = -1;
    ASSERT_TRUE(WaitClosed(0));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(CountTraces("port closed"), 1);
    const char b = 'b';
    EXPECT_FALSE(serial_.Write(0, &b, 1));
    // The port can be opened again on a working line.
    ::setenv("FISHFINDER_COM0", slaveName_[1].c_str(), 1);
    EXPECT_TRUE(serial_.Open(0, 9600, Receive, this));
    EXPECT_TRUE(serial_.IsOpen(0));
}

TEST_F(ComPortTest, CloseWhileBytesKeepArriving) {
    ASSERT_TRUE(serial_.Open(0, 115200, Receive, this));
    std::atomic<bool> stop{false};
    std::thread sender([&] {
        char chunk[512];
        std::memset(chunk, 'q', sizeof chunk);
        while (!stop) {
            ssize_t ignored = ::write(master_[0], chunk, sizeof chunk);
            (void)ignored;
            std::this_thread::sleep_for(1ms);
        }
    });
    WaitReceived(2048);
    serial_.Close(0); // joins the port's thread while it is busy reading
    EXPECT_FALSE(serial_.IsOpen(0));
    stop = true;
    sender.join();
    EXPECT_EQ(serial_.Users(), 0);
}

struct tSelfCloser {
    tSerial* serial;
    std::atomic<int> calls{0};
};

void CloseFromCallBack(void* context, u8*, u32) {
    auto* closer = static_cast<tSelfCloser*>(context);
    ++closer->calls;
    closer->serial->Close(0); // on the port's own thread: must not wait for itself
}

TEST_F(ComPortTest, ClosingFromTheReceiveCallBackEndsThePort) {
    tSelfCloser closer{&serial_};
    ASSERT_TRUE(serial_.Open(0, 9600, CloseFromCallBack, &closer));
    ASSERT_EQ(::write(master_[0], "x", 1), 1);
    ASSERT_TRUE(WaitClosed(0));
    EXPECT_EQ(closer.calls.load(), 1);
    EXPECT_TRUE(WaitUntil([&] { return serial_.Users() == 0; }));
}

} // namespace

namespace {

// Standard error names the unit's port, the device and the variable that chose it (or
// the one that would choose another device).
TEST(ComPortOpenFailure, NamesThePortTheDeviceAndTheVariable) {
    ::setenv("FISHFINDER_COM2", "/dev/gone", 1);
    EXPECT_EQ(SerialOpenFailureText(2, SerialDevicePath(2), ENOENT),
              "COM3 cannot be opened: FISHFINDER_COM2=/dev/gone: No such file or directory");
    ::unsetenv("FISHFINDER_COM2");
    EXPECT_EQ(SerialOpenFailureText(2, SerialDevicePath(2), EACCES),
              "COM3 cannot be opened: /dev/ttyS2 (FISHFINDER_COM2 is not set; it names the device, or none): "
              "Permission denied");
}

} // namespace
