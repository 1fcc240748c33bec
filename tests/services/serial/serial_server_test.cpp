// The SerialServer in a booted unit, its COM ports 0 and 1 on pseudo-terminals whose far
// ends the test plays: commands answered, the command flag, record 20 applied at once,
// the loop-back test with echoing, silent and garbling peers.
#include "tests/support/unit_harness.h"

#include "host/serial/serial.h"
#include "services/data/data_catalogue.h"
#include "services/data/data_values.h"
#include "services/data/device_identity.h"
#include "services/event_generator/package_event_generator.h"
#include "services/serial/nmea_output.h"
#include "services/serial/package_serial_server.h"
#include "services/serial/serial_data_values.h"
#include "services/serial/serial_server.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// The far end of a cable: the master side of a pseudo-terminal, raw.
struct tFarEnd {
    int master = -1;
    std::string slave;

    bool Open() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return false;
        slave = ::ptsname(master);
        termios t;
        ::tcgetattr(master, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(master, TCSANOW, &t);
        return true;
    }
    ~tFarEnd() {
        if (master >= 0) ::close(master);
    }
    void Send(const std::string& text) const {
        ASSERT_EQ(::write(master, text.data(), text.size()), ssize_t(text.size()));
    }
};

class SerialServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int port = 0; port < 2; ++port) {
            ASSERT_TRUE(far_[port].Open());
            ::setenv(("FISHFINDER_COM" + std::to_string(port)).c_str(), far_[port].slave.c_str(), 1);
        }
        // A model without the demo feature: no built-in sonar scene feeds the readings.
        ASSERT_TRUE(unit.Boot({.model = "FF210"}));
        ASSERT_TRUE(Serial().IsOpen(0)) << "port 0 serves NMEA and commands by default";
        EXPECT_FALSE(Serial().IsOpen(1));
        EXPECT_EQ(Read(0, 1), std::string(1, '\0')) << "the line's settling byte";
    }
    void TearDown() override {
        unit.ShutDown();
        for (int port = 0; port < 2; ++port) ::unsetenv(("FISHFINDER_COM" + std::to_string(port)).c_str());
    }

    // What the far end of the port received: n bytes, or what came before `wait` ran
    // out. The unit runs meanwhile (its tasks, not its clock).
    std::string Read(int port, size_t n, std::chrono::milliseconds wait = 2000ms) {
        std::string out;
        const auto end = std::chrono::steady_clock::now() + wait;
        while (out.size() < n && std::chrono::steady_clock::now() < end) {
            unit.Idle();
            pollfd p{far_[port].master, POLLIN, 0};
            if (::poll(&p, 1, 5) > 0 && (p.revents & POLLIN)) {
                char buffer[256];
                const ssize_t got = ::read(far_[port].master, buffer, std::min(sizeof buffer, n - out.size()));
                if (got > 0) out.append(buffer, size_t(got));
            }
        }
        return out;
    }
    // Runs the unit until cond holds or the bound passed (generous for a loaded machine).
    template <class F> bool WaitFor(F cond) {
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (!cond()) {
            if (std::chrono::steady_clock::now() > end) return false;
            unit.Idle();
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }
    void SetSettings(const tSerialPortSettings& settings) {
        ASSERT_TRUE(unit.RunOnTask([settings] { tPackageSerialServer::SetPortSettings(settings); }));
    }
    tSerialPortSettings Settings() {
        tSerialPortSettings settings;
        EXPECT_TRUE(unit.RunOnTask([&settings] { tPackageSerialServer::GetPortSettings(&settings); }));
        return settings;
    }

    tFarEnd far_[2];
    tUnitHarness unit;
};

std::string SerialNumberAnswer() {
    char answer[64];
    const i32 n = BuildSerialNumberAnswer(UnitSerialNumber(), answer, i32(sizeof answer));
    return std::string(answer, size_t(n));
}

TEST_F(SerialServerTest, SerialNumberQueryIsAnsweredAndSetsTheCommandFlag) {
    EXPECT_FALSE(tPackageEventGenerator::SerialCommandReceived());
    far_[0].Send("$PBRMSNUM*08\r\n");
    EXPECT_EQ(Read(0, SerialNumberAnswer().size()), SerialNumberAnswer());
    EXPECT_TRUE(tPackageEventGenerator::SerialCommandReceived());

    // A query cut into single bytes with noise around it: the same answer.
    tPackageEventGenerator::SetSerialCommandReceived(false);
    for (char c : std::string("xx$PB$PBRMSNUM*08\r\nyy")) far_[0].Send(std::string(1, c));
    EXPECT_EQ(Read(0, SerialNumberAnswer().size()), SerialNumberAnswer());

    // Refused lines: no answer, no flag.
    tPackageEventGenerator::SetSerialCommandReceived(false);
    far_[0].Send("$PBRMSNUM*0a\r\n$PBRMSNUM*09\r\n$PBRMSNUM*08$" + std::string(300, 'Z') + "\r\n");
    EXPECT_EQ(Read(0, 1, 300ms), "");
    EXPECT_FALSE(tPackageEventGenerator::SerialCommandReceived());

    // Another command sets the flag without an answer.
    far_[0].Send("$PBRMFOO*4B\r\n");
    EXPECT_TRUE(WaitFor([] { return tPackageEventGenerator::SerialCommandReceived(); }));
    EXPECT_EQ(Read(0, 1, 200ms), "");
}

// Speed over ground (3, modifier 0) from any device, valid or not, read on a task.
struct tSpeed {
    bool valid = false;
    f64 knots = 0.0;
};

TEST_F(SerialServerTest, RmcSpeedOverGroundGoesToTheDataValues) {
    auto speed = [this] {
        tSpeed result;
        EXPECT_TRUE(unit.RunOnTask([&result] {
            tDeviceDataIdent pattern = DeviceDataIdentOf(kDataSpeed, 0, 0);
            pattern.data.datamodifier = kSpeedOverGround;
            tDataValue value;
            GetDataValue(value, pattern, kDataAnyDevice);
            result = {value.IsValid(), value.value};
        }));
        return result;
    };
    EXPECT_FALSE(speed().valid);
    // A published RMC, one byte per read.
    for (char c : std::string("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n")) {
        far_[0].Send(std::string(1, c));
    }
    ASSERT_TRUE(WaitFor([&] { return speed().valid; }));
    EXPECT_EQ(speed().knots, 22.4);

    // Refused lines change nothing: a bad checksum, lower-case hex, no CR LF.
    far_[0].Send("$GPRMC,123519,A,4807.038,N,01131.000,E,011.0,084.4,230394,003.1,W*6B\r\n"
                 "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6a\r\n"
                 "$GPRMC,225446,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,E*68");
    far_[0].Send("$PBRMSNUM*08\r\n"); // a line after them, to know they were handled
    EXPECT_EQ(Read(0, SerialNumberAnswer().size()), SerialNumberAnswer());
    EXPECT_EQ(speed().knots, 22.4);

    // A port without the NMEA input role takes no speed.
    tSerialPortSettings settings = DefaultSerialPortSettings(1);
    settings.roles[0] = kSerialRoleCommands;
    SetSettings(settings);
    far_[0].Send("$GPRMC,225446,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,E*68\r\n$PBRMSNUM*08\r\n");
    EXPECT_EQ(Read(0, SerialNumberAnswer().size()), SerialNumberAnswer());
    EXPECT_EQ(speed().knots, 22.4);
}

TEST_F(SerialServerTest, OutputPortsGetTheReadingsEachSecond) {
    unit.RunFor(2000);
    EXPECT_EQ(Read(0, 1, 100ms), "") << "nothing valid, nothing sent";

    ASSERT_TRUE(unit.RunOnTask([] {
        StoreDataValue(DeviceDataIdentOf(kDataDepth, 0, 0), 12.0);
        StoreDataValue(DeviceDataIdentOf(kDataTemperature, 0, 0), 10.0);
        tDeviceDataIdent water = DeviceDataIdentOf(kDataSpeed, 0, 0);
        water.data.datamodifier = kSpeedWater;
        StoreDataValue(water, 5.2);
    }));
    const std::string second = "$SDDPT,3.7,0.0*53\r\n$SDDBT,12.0,f,3.7,M,2.0,F*33\r\n$YXMTW,10.0,C*13\r\n"
                               "$VWVHW,,T,,M,5.2,N,9.6,K*5C\r\n";
    ASSERT_TRUE(unit.RunFor(1000));
    EXPECT_EQ(Read(0, second.size()), second);
    ASSERT_TRUE(unit.RunFor(1000));
    EXPECT_EQ(Read(0, second.size()), second) << "again a second later";

    // The mask and the talkers of record 20, on the next second.
    tSerialPortSettings settings = DefaultSerialPortSettings(1);
    settings.outputMask = kSerialOutputMTW;
    settings.talkers = kSerialTalkersIntegrated;
    SetSettings(settings);
    ASSERT_TRUE(unit.RunFor(1000));
    EXPECT_EQ(Read(0, 18), "$IIMTW,10.0,C*12\r\n");

    // Ten seconds after the last store the readings are no longer valid.
    ASSERT_TRUE(unit.RunFor(10000));
    Read(0, 1000, 200ms);
    ASSERT_TRUE(unit.RunFor(1000));
    EXPECT_EQ(Read(0, 1, 100ms), "");
}

TEST_F(SerialServerTest, SerialNumberIsTheUniqueIdOfTheUnitsName) {
    EXPECT_EQ(UnitSerialNumber(), UnitDeviceName().word0 & 0x1FFFFF);
    far_[0].Send("$PBRMSNUM*08\r\n");
    const std::string answer = Read(0, SerialNumberAnswer().size());
    EXPECT_EQ(answer.rfind("$PBRMSNUM," + std::to_string(UnitDeviceName().word0 & 0x1FFFFF) + "*", 0), 0u) << answer;
}

TEST_F(SerialServerTest, SettingsAreAppliedAtOnce) {
    const tSerialPortSettings defaults = Settings();
    EXPECT_EQ(defaults, DefaultSerialPortSettings(1));

    // Port 0 without the command role: commands are not taken.
    tSerialPortSettings settings = defaults;
    settings.roles[0] = kSerialRoleNmeaIn | kSerialRoleNmeaOut;
    SetSettings(settings);
    far_[0].Send("$PBRMSNUM*08\r\n");
    EXPECT_EQ(Read(0, 1, 300ms), "");
    EXPECT_FALSE(tPackageEventGenerator::SerialCommandReceived());

    // Commands move to port 1 at 38400 bits per second; port 0 closes.
    settings.roles[0] = 0;
    settings.roles[1] = kSerialRoleCommands;
    settings.baudCodes[1] = 3;
    SetSettings(settings);
    EXPECT_FALSE(Serial().IsOpen(0));
    ASSERT_TRUE(Serial().IsOpen(1));
    EXPECT_EQ(Read(1, 1), std::string(1, '\0'));
    termios t;
    ASSERT_EQ(::tcgetattr(far_[1].master, &t), 0);
    EXPECT_EQ(cfgetospeed(&t), speed_t(B38400));
    far_[1].Send("$PBRMSNUM*08\r\n");
    EXPECT_EQ(Read(1, SerialNumberAnswer().size()), SerialNumberAnswer());
    EXPECT_EQ(Settings(), settings) << "stored";

    // A new speed on the open port.
    settings.baudCodes[1] = 4;
    SetSettings(settings);
    EXPECT_TRUE(WaitFor([&] {
        termios now;
        return ::tcgetattr(far_[1].master, &now) == 0 && cfgetospeed(&now) == speed_t(B115200);
    }));
}

TEST_F(SerialServerTest, RecordDefaultsFollowTheModel) {
    unit.ShutDown();
    tHarnessOptions noSonar;
    noSonar.model = "FF100"; // first capability byte 0
    ASSERT_TRUE(unit.Boot(noSonar));
    EXPECT_EQ(Settings(), DefaultSerialPortSettings(0));
    EXPECT_FALSE(Serial().IsOpen(0)) << "no port has a role";
}

// The far end as a loop-back plug: echoing, silent, or garbling what it gets.
class tPeer {
public:
    enum class tMode { kEcho, kSilent, kGarble };
    tPeer(int master, tMode mode) : thread_([this, master, mode] { Run(master, mode); }) {}
    ~tPeer() {
        stop_ = true;
        thread_.join();
    }

private:
    void Run(int master, tMode mode) {
        while (!stop_) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 5) <= 0 || !(p.revents & POLLIN)) continue;
            char buffer[64];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0 || mode == tMode::kSilent) continue;
            if (mode == tMode::kGarble) {
                for (ssize_t i = 0; i < n; ++i) buffer[i] = char(buffer[i] ^ 0x04);
            }
            ssize_t ignored = ::write(master, buffer, size_t(n));
            (void)ignored;
        }
    }
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST_F(SerialServerTest, LoopBackTestWithEchoingSilentAndGarblingPeers) {
    auto test = [&](u32 port) {
        std::atomic<i32> result{-1};
        const u32 start = unit.Now();
        EXPECT_TRUE(unit.RunOnTask([&result, port] { result = tPackageSerialServer::TestPort(port); }));
        for (int i = 0; i < 400 && result == -1; ++i) {
            unit.RunFor(5);
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_LE(unit.Now() - start, kSerialTestTimeoutMs + 40) << "gives up after 300 ms";
        return result.load();
    };
    struct tCase {
        u32 port;
        tPeer::tMode mode;
        i32 result;
    };
    const tCase cases[] = {
        {0, tPeer::tMode::kEcho, 0},   {0, tPeer::tMode::kSilent, 1}, {0, tPeer::tMode::kGarble, 1},
        {1, tPeer::tMode::kEcho, 0},   {1, tPeer::tMode::kSilent, 1}, {1, tPeer::tMode::kGarble, 1},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "port " << c.port << " mode " << int(c.mode));
        tPeer peer(far_[c.port].master, c.mode);
        EXPECT_EQ(test(c.port), c.result);
    }
    EXPECT_TRUE(Serial().IsOpen(0)) << "port 0 stays open for its role";
    EXPECT_FALSE(Serial().IsOpen(1)) << "port 1 was opened for the test only";
    EXPECT_EQ(test(2), 0);
    EXPECT_EQ(test(3), 0);

    // After the tests port 0 takes lines again.
    far_[0].Send("$PBRMSNUM*08\r\n");
    EXPECT_EQ(Read(0, SerialNumberAnswer().size()), SerialNumberAnswer());
}

} // namespace
