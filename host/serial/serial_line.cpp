/*
 * Turns a COM port number into a device path, and a path into a raw descriptor locked against
 * other users. The caller owns that descriptor: SerialLineOpen returns it, the speed and
 * pending-output calls work on it, and SerialLineClose gives it up. No state is kept between
 * calls; the environment is read again each time, and opening and speed changes share one raw
 * setup.
 */
#include "host/serial/serial_line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct tSpeed {
    u32 bitsPerSecond;
    speed_t code;
};

constexpr tSpeed kSpeeds[] = {
    {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},     {4800, B4800},
    {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},   {115200, B115200},
    {230400, B230400}, {460800, B460800}, {921600, B921600},
};

// Only an exact match counts: 9600 gives B9600, while 14400 gives false and leaves *code unset, so
// callers must test the result first.
bool SpeedCode(u32 bitsPerSecond, speed_t* code) {
    for (const tSpeed& s : kSpeeds) {
        if (s.bitsPerSecond == bitsPerSecond) {
            *code = s.code;
            return true;
        }
    }
    return false;
}

// `when` is the tcsetattr action: TCSANOW for a line just opened, TCSADRAIN for one that may still
// be sending.
bool ApplyRawSettings(int fd, speed_t code, int when) {
    termios t;
    if (::tcgetattr(fd, &t) != 0) return false;
    ::cfmakeraw(&t);                  // 8 data bits, no parity, no translation
    t.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
    // CLOCAL ignores the modem control lines, so a cable without carrier detect works; CREAD
    // enables the receiver.
    t.c_cflag |= CLOCAL | CREAD;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    t.c_cc[VMIN] = 0;                 // reads return at once with what has arrived
    t.c_cc[VTIME] = 0;
    if (::cfsetispeed(&t, code) != 0 || ::cfsetospeed(&t, code) != 0) return false;
    return ::tcsetattr(fd, when, &t) == 0;
}

// The variable that names a port's device.
std::string PortVariable(i16 port) { return "FISHFINDER_COM" + std::to_string(port); }

} // namespace

std::string SerialDevicePath(i16 port) {
    if (const char* env = std::getenv(PortVariable(port).c_str()); env && *env) return env;
    return "/dev/ttyS" + std::to_string(port);
}

bool IsSerialPortDisabled(i16 port) { return SerialDevicePath(port) == "none"; }

std::string SerialOpenFailureText(i16 port, const std::string& path, int error) {
    const std::string variable = PortVariable(port);
    const char* set = std::getenv(variable.c_str());
    // The text counts ports from 1 but the variable from 0: port 1 reads "COM2" and
    // FISHFINDER_COM1.
    std::string text = "COM" + std::to_string(port + 1) + " cannot be opened: ";
    if (set && *set) {
        text += variable + "=" + path;
    } else {
        text += path + " (" + variable + " is not set; it names the device, or none)";
    }
    return text + ": " + std::strerror(error);
}

int SerialLineOpen(const char* path, u32 bitsPerSecond) {
    speed_t code;
    if (!SpeedCode(bitsPerSecond, &code)) {
        errno = EINVAL;
        return -1;
    }
    int fd;
    do {
        // O_NONBLOCK also keeps open from waiting for a carrier, and O_NOCTTY keeps the device
        // from becoming the process's controlling terminal.
        fd = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    if (!::isatty(fd)) {
        ::close(fd);
        errno = ENOTTY;
        return -1;
    }
    // The lock refuses a second user even where TIOCEXCL does not (a privileged one).
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close, which may overwrite errno; a lock held elsewhere is reported as
        // EBUSY.
        int error = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    ::ioctl(fd, TIOCEXCL);
    if (!ApplyRawSettings(fd, code, TCSANOW)) {
        int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    ::tcflush(fd, TCIOFLUSH);
    return fd;
}

bool SerialLineSetSpeed(int fd, u32 bitsPerSecond) {
    speed_t code;
    if (!SpeedCode(bitsPerSecond, &code)) return false;
    return ApplyRawSettings(fd, code, TCSADRAIN);
}

int SerialLineOutputPending(int fd) {
    int pending = 0;
    return ::ioctl(fd, TIOCOUTQ, &pending) == 0 ? pending : -1;
}

void SerialLineClose(int fd) {
    if (fd < 0) return;
    ::ioctl(fd, TIOCNXCL);
    ::close(fd); // also drops the lock
}
