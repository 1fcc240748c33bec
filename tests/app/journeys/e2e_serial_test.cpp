// Journey: a PC on COM port 0 asks the headless emulator (real time) for its serial
// number over a socat pseudo-terminal pair, and gets the NMEA answer.
#include "tests/support/emulator_process.h"

#include "services/data/device_identity.h"
#include "services/serial/nmea_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace fftest;
using namespace std::chrono_literals;

TEST(SerialJourney, PcAsksForTheSerialNumberOnPortZero) {
    tUnitFolder unit;
    ASSERT_TRUE(unit.Ok());
    const std::string com0 = unit.Path("com0"), pc = unit.Path("pc");

    // The cable: two pseudo-terminals joined by socat, one end for the unit, one for the PC.
    tProcess cable;
    ASSERT_TRUE(StartSocat(cable, unit, "pty,raw,echo=0,link=" + com0, "pty,raw,echo=0,link=" + pc, {com0, pc}))
        << ReadFile(unit.Path("socat.txt"));

    // The unit runs until the test turns it off (SIGTERM) once the answer came, or the
    // bound passed.
    WriteFile(unit.Path("s.txt"), "wait 300000\n");
    tProcess emulator;
    ASSERT_TRUE(emulator.Start({unit.Exe(), "--headless", "--script", "s.txt"},
                               {"FISHFINDER_TRACE=1", "FISHFINDER_COM0=" + com0}, unit.Path("out.txt"),
                               unit.Path("")));

    const int fd = ::open(pc.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    termios t;
    ::tcgetattr(fd, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(fd, TCSANOW, &t);

    // Ask every 300 ms until the answer line comes (the unit opens its port when it starts,
    // which may take long on a loaded machine).
    char want[64];
    ASSERT_GT(BuildSerialNumberAnswer(DeviceNameOfModel("Fishfinder").word0 & 0x1FFFFF, want, i32(sizeof want)), 0);
    std::string received;
    const auto end = std::chrono::steady_clock::now() + 120s;
    auto nextAsk = std::chrono::steady_clock::now();
    while (received.find(want) == std::string::npos && std::chrono::steady_clock::now() < end) {
        if (std::chrono::steady_clock::now() >= nextAsk) {
            const char query[] = "$PBRMSNUM*08\r\n";
            ASSERT_EQ(::write(fd, query, sizeof query - 1), ssize_t(sizeof query - 1));
            nextAsk += 300ms;
        }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) > 0 && (p.revents & POLLIN)) {
            char buffer[256];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) received.append(buffer, size_t(n));
        }
    }
    ::close(fd);
    EXPECT_NE(received.find(want), std::string::npos) << "got: " << received << "\n" << ReadFile(unit.Path("out.txt"));
    // Turned off once started up: a shut-down asked for before that is not heard.
    const auto startBound = std::chrono::steady_clock::now() + 120s;
    while (ReadFile(unit.Path("out.txt")).find("GroupManager: page opened") == std::string::npos &&
           std::chrono::steady_clock::now() < startBound)
        std::this_thread::sleep_for(50ms);
    kill(emulator.pid, SIGTERM);
    EXPECT_EQ(emulator.Wait(60000), 0) << ReadFile(unit.Path("out.txt"));
}

} // namespace
