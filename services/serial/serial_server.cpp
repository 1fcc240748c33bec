/*
 * Moves port traffic in two stages. The receive call-back copies the bytes into a message and
 * posts it; the message handler later feeds them to the port's line builder, acts on each finished
 * line and, on a pulse, writes the output sentences. A loop-back test diverts the tested port's
 * bytes from that path and matches them in the call-back itself. The settings and line builders
 * are guarded by lock_, the state the call-back reads by the kernel lock. Where both mutexes are
 * held, testLock_ is taken before lock_.
 */
#include "services/serial/serial_server.h"

#include "host/serial/serial.h"
#include "host/startup/package_row_placeholder.h"
#include "kernel/component_server.h"
#include "kernel/global_object.h"
#include "kernel/heap.h"
#include "kernel/kernel_lock.h"
#include "kernel/mailbox.h"
#include "kernel/mailbox_registry.h"
#include "kernel/trace.h"
#include "services/event_generator/package_event_generator.h"
#include "services/serial/nmea_input.h"
#include "services/serial/nmea_output.h"
#include "services/serial/package_serial_server.h"
#include "services/serial/serial_data_values.h"

#include <cstring>

namespace {

enum : u16 { kMsgSSReceived = 1, kMsgSSTestPassed = 2 };

// Bytes a port received: a copy, made in the call-back.
class tMsgSSReceived : public tMessage {
public:
    // One byte is allocated even for an empty block, so a null pointer means that there was no
    // memory. The count is then 0, which Receive notices by comparing it with the count it passed
    // in.
    tMsgSSReceived(i16 port, const u8* data, u32 count)
        : tMessage(kSerialServerPackageId, kMsgSSReceived), port(port),
          bytes(static_cast<u8*>(MemAlloc(count ? count : 1))), count(bytes ? count : 0) {
        if (bytes) std::memcpy(bytes, data, count);
    }
    ~tMsgSSReceived() override {
        if (bytes) MemFree(bytes);
    }
    i16 port;
    u8* bytes;
    // Must stay declared after bytes: members are initialised in declaration order, and this one's
    // initialiser tests that pointer.
    u32 count;
};

// The loop-back pattern: its first byte occurs only once, so a mismatch restarts the
// comparison at that byte.
constexpr u8 kTestPattern[kSerialTestPatternBytes] = {0x55, 0xAA, 0x00, 0xFF, 0x0F, 0xF0, 0x33, 0xCC,
                                                      0x01, 0x80, 0x7E, 0x24, 0x0D, 0x0A, 0x2A, 0x5A};

constinit tGlobal<tSerialServer> gSerialServer{"SerialServer"};

} // namespace

// Lives on OnBytes's stack for one Feed call and carries the role read under lock_.
struct tSerialServer::tLineContext {
    tSerialServer* server;
    i16 port;
    u8 role;
};

tSerialServer::tSerialServer() {
    // Open ports are given pointers to these entries for the call-back, so the server must stay at
    // its address.
    for (i16 p = 0; p < kSerialPorts; ++p) contexts_[p] = {this, p};
}

void tSerialServer::Start(tPackageStartRecord& record) {
    tMailbox* mailbox = new tMailbox;
    if (!mailbox) {
        DbgPrintf("SerialServer: no memory for its mailbox");
        return;
    }
    RegisterPackageMailbox(kSerialServerPackageId, mailbox->Id());
    if (record.sharedMailbox) mailbox->RedirectTo(record.sharedMailbox->Id());
    record.slot = mailbox->Id().slot;
    record.handler = &tSerialServer::HandleMessage;
    {
        // Set before Apply opens a port, so the first received bytes already have a mailbox to go
        // to.
        tKernelLockGuard lock;
        mailbox_ = mailbox->Id();
    }
    // The pulse is asked for when the EventGenerator's mailbox is known (its task has not
    // run yet): the primary notice comes now or when it registers.
    ComponentServer().SubscribePrimary(kEventGeneratorPackageId, mailbox->Id());
    tSerialPortSettings settings;
    tPackageSerialServer::GetPortSettings(&settings);
    Apply(settings);
}

void tSerialServer::HandleMessage(tMessageRef<>& message) {
    if (message) SerialServer().Handle(message);
}

void tSerialServer::Handle(tMessageRef<>& message) {
    const tMessage& m = *message;
    if (m.packageId == kSerialServerPackageId && m.messageId == kMsgSSReceived) {
        const auto& received = static_cast<const tMsgSSReceived&>(m);
        OnBytes(received.port, received.bytes, received.count);
    } else if (m.packageId == kEventGeneratorPackageId && m.messageId == kMsgEGPulseEvent) {
        SendReadings();
    } else if (m.packageId == kComponentServerPackageId && m.messageId == kMsgCPNewPrimaryComponent) {
        const auto& notice = static_cast<const tMsgCPComponent&>(m);
        // The flag is set only when the request returns 0: a failed request is tried again at the
        // next notice, a successful one is not repeated.
        if (notice.type == kEventGeneratorPackageId && !pulseRequested_) {
            tPackageEventGenerator eventGenerator;
            pulseRequested_ = eventGenerator.RequestPulseUpdate(kSerialOutputIntervalMs, mailbox_) == 0;
        }
    } else {
        AnswerRequestWithError(message);
    }
}

// Compares each port with its present state and changes only what differs, so applying the same
// settings again leaves open ports undisturbed.
void tSerialServer::Apply(const tSerialPortSettings& settings) {
    tMutexGuard guard(lock_);
    settings_ = settings;
    for (i16 p = 0; p < kSerialPorts; ++p) {
        const u32 speed = SerialBaudRate(settings.baudCodes[p]);
        const bool open = Serial().IsOpen(p);
        if (settings.roles[p] == 0) {
            if (open) Serial().Close(p);
            // Speed 0 marks a port without a role. If TestPort has such a port open when a role
            // arrives, 0 differs from the new speed, and the port is re-speeded below instead of
            // opened a second time.
            openSpeed_[p] = 0;
        } else if (!open) {
            // The start of a line left from before the port was closed must not be joined to bytes
            // received after it reopens.
            builders_[p].Reset();
            Serial().Open(p, speed, &tSerialServer::Receive, &contexts_[p]);
            openSpeed_[p] = speed;
        } else if (openSpeed_[p] != speed) {
            // With fill bytes: a zero byte at the new speed sets the line at once.
            Serial().SetBaudRate(p, speed, true);
            openSpeed_[p] = speed;
        }
    }
}

// On the port's thread, inside interrupt enter and exit: only posts (or, during a
// loop-back test of the port, compares).
void tSerialServer::Receive(void* context, u8* data, u32 count) {
    const tPortContext& port = *static_cast<const tPortContext*>(context);
    tSerialServer& server = *port.server;
    tMailboxId mailbox;
    bool passed = false;
    {
        tKernelLockGuard lock;
        if (server.testPort_ == port.port) {
            // Kept so that the pass is reported once: when 16 bytes were matched before this
            // block, the test below fails and the block is dropped.
            const u32 before = server.testMatched_;
            for (u32 i = 0; i < count && server.testMatched_ < kSerialTestPatternBytes; ++i) {
                if (data[i] == kTestPattern[server.testMatched_]) {
                    ++server.testMatched_;
                } else {
                    // After 0x55 0xAA 0x55 the count is 1, not 0, and the next byte wanted is
                    // 0xAA.
                    server.testMatched_ = data[i] == kTestPattern[0] ? 1 : 0;
                }
            }
            if (before < kSerialTestPatternBytes && server.testMatched_ == kSerialTestPatternBytes) {
                mailbox = server.testReply_;
                passed = true;
            } else {
                return;
            }
        } else {
            mailbox = server.mailbox_;
        }
    }
    // The mailbox id was copied under the kernel lock, so the message is made and posted after the
    // lock is released.
    if (passed) {
        tMessageRef<> message;
        if (NewMessage(message, kSerialServerPackageId, u16(kMsgSSTestPassed))) {
            tMailboxRegistry::Post(mailbox, message, kPostTimeoutMs);
        }
        return;
    }
    tMessageRef<tMsgSSReceived> message;
    if (!NewMessage(message, port.port, data, count) || message->count != count) return;
    tMailboxRegistry::Post(mailbox, message, kPostTimeoutMs); // a full mailbox drops the bytes
}

void tSerialServer::OnBytes(i16 port, const u8* data, u32 count) {
    if (port < 0 || port >= kSerialPorts) return;
    tMutexGuard guard(lock_);
    // The role is the one in force when the handler reaches the bytes, so a block queued before a
    // settings change is treated by the new settings.
    tLineContext context{this, port, settings_.roles[port]};
    if (!(context.role & (kSerialRoleNmeaIn | kSerialRoleCommands))) return;
    // OnLine runs inside this call, with lock_ held and the context still on the stack.
    builders_[port].Feed(data, count, &tSerialServer::OnLine, &context);
}

void tSerialServer::OnLine(void* context, const char* line, i32 length) {
    const tLineContext& c = *static_cast<const tLineContext*>(context);
    const tNmeaLine classified = ClassifyNmeaLine(line, length);
    switch (classified.kind) {
    case tNmeaLineKind::kSpeedOverGround:
        if (c.role & kSerialRoleNmeaIn) StoreSerialSpeedOverGround(c.port, classified.knots);
        break;
    case tNmeaLineKind::kSerialNumberQuery:
    case tNmeaLineKind::kCommand:
        // Without the command role the line neither sets the flag nor gets an answer.
        if (!(c.role & kSerialRoleCommands)) break;
        tPackageEventGenerator::SetSerialCommandReceived(true);
        if (classified.kind == tNmeaLineKind::kSerialNumberQuery) {
            char answer[64];
            const i32 n = BuildSerialNumberAnswer(UnitSerialNumber(), answer, i32(sizeof answer));
            if (n > 0) Serial().Write(c.port, answer, u32(n));
        }
        break;
    default:
        break;
    }
}

void tSerialServer::SendReadings() {
    tMutexGuard guard(lock_);
    bool any = false;
    for (u8 role : settings_.roles) any = any || (role & kSerialRoleNmeaOut);
    // Without an output port or a selected sentence the readings are not fetched at all.
    if (!any || settings_.outputMask == 0) return;
    char sentences[kNmeaOutputBytes];
    const i32 n = BuildNmeaOutput(ReadSerialOutputReadings(), settings_.outputMask, settings_.talkers, sentences,
                                  i32(sizeof sentences));
    if (n <= 0) return;
    // The text is built once, so the output ports all get the same readings.
    for (i16 p = 0; p < kSerialPorts; ++p) {
        if (settings_.roles[p] & kSerialRoleNmeaOut) Serial().Write(p, sentences, u32(n));
    }
}

i32 tSerialServer::TestPort(u32 port) {
    if (port >= 2) return 0;
    const i16 p = i16(port);
    // Held until the function returns, because there is only one set of test fields for both
    // ports.
    tMutexGuard test(testLock_);
    // A port without a role is opened for the test only.
    bool openedHere = false;
    if (!Serial().IsOpen(p)) {
        u32 speed;
        {
            // Released before the wait below, so the handler can go on serving ports while the
            // test runs.
            tMutexGuard guard(lock_);
            speed = SerialBaudRate(settings_.baudCodes[p]);
        }
        Serial().Open(p, speed, &tSerialServer::Receive, &contexts_[p]);
        openedHere = true;
    }
    // The call-back posts to this mailbox when the whole pattern came back.
    tMailbox reply;
    {
        // Set before the pattern is written; otherwise its first bytes could come back while the
        // call-back still treats them as ordinary input.
        tKernelLockGuard lock;
        testPort_ = p;
        testMatched_ = 0;
        testReply_ = reply.Id();
    }
    bool passed = false;
    if (Serial().Write(p, kTestPattern, kSerialTestPatternBytes)) {
        tMessageRef<> message;
        passed = reply.Receive(kSerialTestTimeoutMs, message) == 0 && message &&
                 message->packageId == kSerialServerPackageId && message->messageId == kMsgSSTestPassed;
    }
    {
        // From here on the port's bytes go to the server's mailbox again. This comes before reply
        // is destroyed at the return.
        tKernelLockGuard lock;
        testPort_ = -1;
        testReply_ = kNoMailbox;
    }
    if (openedHere) {
        tMutexGuard guard(lock_);
        // Apply may have given the port a role during the test; it then stays open.
        if (settings_.roles[p] == 0) Serial().Close(p);
    }
    return passed ? 0 : 1;
}

// Must run before SerialServer() is used, since that hands out the object built here.
void BuildSerialServer() {
    gSerialServer.Build();
    tPackageEventGenerator::SetSerialCommandReceived(false);
}

tSerialServer& SerialServer() { return *gSerialServer; }

void SerialServerEntry(tPackageStartRecord& record) { SerialServer().Start(record); }
