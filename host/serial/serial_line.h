// Serial lines on termios: the host side of the unit's COM ports.
//
// A line is opened raw (no echo, no line editing, no translation), 8 data bits, no
// parity, one stop bit, no flow control of any kind, non-blocking, close-on-exec, and
// for exclusive use: TIOCEXCL keeps other openers out, and an advisory lock refuses a
// second open of the same device in this process or another (root included).
#pragma once

#include "kernel/types.h"

#include <string>

// Device of COM port `port` (0..3): $FISHFINDER_COM<port>, else /dev/ttyS<port>.
std::string SerialDevicePath(i16 port);
// True when $FISHFINDER_COM<port> is "none": the port stays closed.
bool IsSerialPortDisabled(i16 port);
// What standard error says when port's device could not be opened (error an errno
// value): the unit's name of the port, the device and the variable that chose it, or
// that would choose another.
std::string SerialOpenFailureText(i16 port, const std::string& path, int error);

// Opens and sets up the line; the descriptor, or -1 with errno set (EBUSY when the
// device is in use, EINVAL for an unsupported speed).
int SerialLineOpen(const char* path, u32 bitsPerSecond);
// Sets the speed after the bytes already written have gone out; false when the speed is
// not supported or the driver refuses (the line keeps its speed).
bool SerialLineSetSpeed(int fd, u32 bitsPerSecond);
// Bytes written but not yet sent by the driver, or -1.
int SerialLineOutputPending(int fd);
void SerialLineClose(int fd);
