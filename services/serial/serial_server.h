// The SerialServer: NMEA 0183 in and out on the COM ports (host/serial), and the serial
// command channel.
//
// A package without a task of its own: its mailbox is redirected to the shared mailbox
// and its handler runs on the Initialization task. Record 20 says what each port is for
// (NMEA in, NMEA out, commands) and at what speed; a port with no role stays closed.
// A port's receive call-back (interrupt context) only posts the bytes; the handler cuts
// them into lines, verifies and classifies them: an RMC's speed over ground goes to the
// data values registry, a "$PBRM" command on a command port sets the EventGenerator's
// command flag, "$PBRMSNUM" is answered with the unit's serial number. Each second (an
// EventGenerator pulse) output ports get the depth, temperature and water speed
// sentences the output mask selects.
#pragma once

#include "kernel/mailbox_id.h"
#include "kernel/message.h"
#include "kernel/mutex.h"
#include "kernel/package_row.h"
#include "kernel/types.h"
#include "services/serial/nmea_line_builder.h"
#include "services/serial/serial_port_settings.h"

inline constexpr u32 kSerialServerPackageId = 17;
inline constexpr u32 kSerialOutputIntervalMs = 1000;

// The loop-back test: this many bytes, back within this time.
inline constexpr u32 kSerialTestPatternBytes = 16;
inline constexpr u32 kSerialTestTimeoutMs = 300;

class tSerialServer {
public:
    tSerialServer();
    tSerialServer(const tSerialServer&) = delete;
    tSerialServer& operator=(const tSerialServer&) = delete;

    // The package entry: registers the mailbox, redirects it to the shared mailbox, fills
    // in the start record, applies record 20 and asks for the EventGenerator's pulse once
    // it is there.
    void Start(tPackageStartRecord& record);
    static void HandleMessage(tMessageRef<>& message);

    // Opens, re-speeds and closes the ports as the record says (on a task).
    void Apply(const tSerialPortSettings& settings);
    // Loop-back test of port 0 or 1 (on a task): 0 when the pattern came back within the
    // time, 1 otherwise; 0 at once for ports 2 and up.
    i32 TestPort(u32 port);

    tMailboxId Mailbox() const { return mailbox_; }

private:
    struct tPortContext {
        tSerialServer* server;
        i16 port;
    };
    struct tLineContext;

    static void Receive(void* context, u8* data, u32 count);
    static void OnLine(void* context, const char* line, i32 length);
    void Handle(tMessageRef<>& message);
    void OnBytes(i16 port, const u8* data, u32 count);
    void SendReadings();

    tMutex lock_;     // settings and the line builders (tasks)
    tMutex testLock_; // one loop-back test at a time
    tSerialPortSettings settings_;
    u32 openSpeed_[kSerialPorts] = {};
    tNmeaLineBuilder builders_[kSerialPorts];
    tPortContext contexts_[kSerialPorts];
    bool pulseRequested_ = false;

    // Kernel-locked: the mailbox the call-backs post to, and the loop-back test that
    // takes a port's bytes while it runs (the bytes matched so far, and where the
    // call-back reports the whole pattern).
    tMailboxId mailbox_ = kNoMailbox;
    i16 testPort_ = -1;
    u32 testMatched_ = 0;
    tMailboxId testReply_ = kNoMailbox;
};

// The global object, built by the initializer list.
void BuildSerialServer();
tSerialServer& SerialServer();

void SerialServerEntry(tPackageStartRecord& record);
