// The unit's COM ports: tSerial holds ports 0..3, each opened on a host serial line
// (host/serial/serial_line.h) with a thread of its own.
//
// A port's thread receives bytes and hands them to the unit inside interrupt enter and
// exit, and sends the port's queue of outgoing blocks. Task code calls Open, Write,
// SetBaudRate and Close; the system timer calls Poll every 10 ms (through the kernel's
// COM poll hook), which runs the delay countdown of the block at the head of a queue.
//
// A line that fails (an unplugged adapter: a read error or a hang-up) closes its port
// and is traced once; a later Open starts afresh.
#pragma once

#include "kernel/types.h"

// Receives `count` bytes. `data` is a counted heap block made for this delivery; the
// port holds a reference during the call, and the receiver takes one (AddRef) to keep
// it. Runs on the port's thread inside interrupt enter and exit.
using tSerialReceive = void (*)(void* context, u8* data, u32 count);

class tSerialPort;

// A link with users (the ports' threads): Close waits until the last one has left.
class tDataLink {
public:
    tDataLink();
    virtual ~tDataLink();
    tDataLink(const tDataLink&) = delete;
    tDataLink& operator=(const tDataLink&) = delete;

    // Clears the users count and both flags; 0.
    virtual i32 Reset();
    // Sets the closing flag and waits until the last user has left.
    virtual void Close();

    bool IsClosing() const;
    // One more user, unless closing (false then).
    bool AddUser();
    void RemoveUser();
    i16 Users() const;

private:
    struct tState;
    tState* state_;
};

class tSerial : public tDataLink {
public:
    static constexpr i16 kPorts = 4;
    static constexpr int kMaxQueuedBlocks = 40;
    static constexpr u32 kReceiveChunkBytes = 1500;

    tSerial();
    ~tSerial() override;

    // Opens a closed port (true; its thread opens the device and reports a failure in
    // the trace) or, for an open port, changes its speed with fill bytes (false). A port
    // number outside 0..3, or a port whose device is "none" ($FISHFINDER_COM<n>), gives
    // false and leaves the port closed.
    bool Open(i16 port, u32 bitsPerSecond, tSerialReceive receive, void* context);
    // Queues a copy of the bytes; false when the port is not open, closing, or already
    // holds kMaxQueuedBlocks blocks (the bytes are dropped).
    bool Write(i16 port, const void* data, u32 length);
    // Changes the speed of an open port. With `fill`, 17 zero bytes go out at the old
    // speed first and one zero byte after a 20 ms delay at the new one.
    void SetBaudRate(i16 port, u32 bitsPerSecond, bool fill);
    // Closes an open port and waits until its thread has ended.
    void Close(i16 port);
    // The 10 ms step of every open port's delay countdown.
    void Poll();
    // Takes the port object out of the table (its thread does it when it ends).
    void Remove(i16 port, tSerialPort* expected = nullptr);

    bool IsOpen(i16 port) const;

    i32 Reset() override;
    // Closes every open port, then waits for their threads.
    void Close() override;

private:
    tSerialPort* Acquire(i16 port) const; // a counted reference, or null
    struct tTable;
    tTable* table_;
};

// The global object: built on first use; its first use also installs the COM poll of
// the system timer and the serial route of the debug trace (port 1).
tSerial& Serial();

// How a port thread enters and leaves the unit. InterruptEnter / InterruptExit unless a
// test that runs no kernel replaces them.
void SetSerialUnitEntryForTests(void (*enter)(), void (*exit)());
