#include "host/serial/serial.h"

#include "host/host_globals.h"
#include "kernel/global_object.h"

#include "host/serial/serial_line.h"
#include "host/startup/executable_name.h"
#include "kernel/clock.h"
#include "kernel/heap.h"
#include "kernel/heap_object.h"
#include "kernel/interrupt.h"
#include "kernel/kernel_lock.h"
#include "kernel/ref.h"
#include "kernel/timer.h"
#include "kernel/trace.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

constexpr i32 kNoCountdown = 0x7FFFFFFF;
constexpr u32 kFillBytesBefore = 17;
constexpr u16 kFillDelayMs = 20;
constexpr u32 kSettleWaitMs = 20;
constexpr u32 kCloseStepMs = 50;

constinit std::atomic<void (*)()> gUnitEnter{InterruptEnter};
constinit std::atomic<void (*)()> gUnitExit{InterruptExit};

// The user is told once per port (the unit may try again and again) on standard error,
// as well as in the trace.
void ReportOpenFailure(i16 port, const std::string& path, int error) {
    static std::atomic<bool> told[tSerial::kPorts];
    if (port < 0 || port >= tSerial::kPorts || told[port].exchange(true)) return;
    std::fprintf(stderr, "%s: %s\n", GetExeFileName(), SerialOpenFailureText(port, path, error).c_str());
}

// MemFree reports a null pointer; blocks here are often absent.
void FreeBytes(u8* data) {
    if (data) MemFree(data);
}

struct tQueuedBlock {
    u16 delay = 0; // ms to wait before sending, when the block reaches an idle head
    u32 speed = 0; // line speed the block goes out at
    u32 length = 0;
    u8* data = nullptr; // MemAlloc copy of the caller's bytes
};

} // namespace

// One open port: its queue, countdown and thread. Reference-counted: the table holds
// one reference, the port's thread another until it ends.
class tSerialPort : public tHeapObject {
public:
    tSerialPort(tSerial* owner, i16 number, u32 speed) : owner_(owner), number_(number), speed_(speed) {}
    ~tSerialPort() {
        for (tQueuedBlock& b : queue_) FreeBytes(b.data);
        if (wakeFd_ >= 0) ::close(wakeFd_);
    }

    // Starts the thread; false when the link is closing or no thread could be made.
    bool Create();
    // Gives the thread its receiver and waits until the device is open or has failed.
    void Start(tSerialReceive receive, void* context);
    bool Queue(const void* data, u32 length, u16 delay);
    void SetSpeed(u32 speed, bool fill);
    void Countdown();
    void Close();

    bool IsClosing() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return closing_;
    }

private:
    bool QueueLocked(u8* copy, u32 length, u16 delay);
    void Wake();
    void Loop();
    void Run();
    bool ReadLine();
    void SendDue();
    bool SendBlock(tQueuedBlock& block);
    bool WriteSome();
    void SetUpLine(u32 speed);
    void LineFailed(const char* what, int error);

    tSerial* owner_;
    const i16 number_;
    mutable std::mutex mutex_; // leaf lock: queue, flags, countdown
    std::condition_variable changed_;
    bool closing_ = true; // until the device is open, and again once it closes
    bool started_ = false, go_ = false, ready_ = false, finished_ = false;
    tQueuedBlock queue_[tSerial::kMaxQueuedBlocks];
    int head_ = 0, count_ = 0;
    bool wake_ = false;
    i32 countdown_ = kNoCountdown;
    u32 speed_;           // requested; recorded in each queued block
    u32 lineSpeed_ = 0;   // set on the line (port thread only)
    tSerialReceive receive_ = nullptr;
    void* context_ = nullptr;
    int fd_ = -1;         // port thread only
    int wakeFd_ = -1;
    std::thread thread_;
    // The write in flight (port thread only).
    tQueuedBlock inflight_;
    u32 inflightDone_ = 0;
    u32 expectedEndMs_ = 0;
};

namespace {

void DeletePort(void* p) {
    tSerialPort* port = static_cast<tSerialPort*>(p);
    port->~tSerialPort();
    MemFree(port);
}

void HoldPort(tSerialPort* port) {
    tKernelLockGuard lock;
    AddRef(port);
}

void DropPort(tSerialPort* port) {
    KernelLock();
    ReleaseRef(port, DeletePort);
}

// Waits for the port's thread without holding the CPU when the caller is a task, so the
// timer and other interrupts run on meanwhile (the line's set-up takes up to 20 ms).
template <class F>
void WaitForPortThread(F&& wait) {
    if (IsInInterrupt() || KernelLockHeldByMe()) {
        wait();
    } else {
        HostWait(std::forward<F>(wait));
    }
}

} // namespace

bool tSerialPort::Create() {
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) return false;
    if (!owner_->AddUser()) return false;
    HoldPort(this); // the thread's reference
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        DbgPrintf("COM%d: no thread for the port", number_ + 1);
        owner_->RemoveUser();
        DropPort(this);
        return false;
    }
    WaitForPortThread([this] {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return started_; });
    });
    return true;
}

void tSerialPort::Start(tSerialReceive receive, void* context) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        receive_ = receive;
        context_ = context;
        go_ = true;
        changed_.notify_all();
    }
    // Waiting for the device keeps Open's answer meaningful: a write right after Open
    // finds the port open or already failed.
    WaitForPortThread([this] {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return ready_; });
    });
}

void tSerialPort::Wake() {
    u64 one = 1;
    ssize_t ignored = ::write(wakeFd_, &one, sizeof one);
    (void)ignored;
}

// Appends a block whose bytes the caller copied into `copy` (a MemAlloc block); false,
// with the copy left to the caller, when the port is closing or the queue is full.
bool tSerialPort::QueueLocked(u8* copy, u32 length, u16 delay) {
    if (closing_ || count_ >= tSerial::kMaxQueuedBlocks) return false;
    tQueuedBlock& b = queue_[(head_ + count_) % tSerial::kMaxQueuedBlocks];
    b = tQueuedBlock{delay, speed_, length, copy};
    if (++count_ == 1) {
        wake_ = true;
        Wake();
    }
    return true;
}

namespace {

// A heap copy of the bytes, made before the port's lock is taken: the heap takes the
// kernel lock, which must never be taken under a leaf lock.
u8* CopyBytes(const void* data, u32 length) {
    u8* copy = static_cast<u8*>(MemAlloc(length ? length : 1));
    if (copy && length) std::memcpy(copy, data, length);
    return copy;
}

} // namespace

bool tSerialPort::Queue(const void* data, u32 length, u16 delay) {
    u8* copy = CopyBytes(data, length);
    if (!copy) return false;
    bool queued;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queued = QueueLocked(copy, length, delay);
    }
    if (!queued) FreeBytes(copy);
    return queued;
}

void tSerialPort::SetSpeed(u32 speed, bool fill) {
    static const u8 kZeros[kFillBytesBefore] = {};
    u8* before = fill ? CopyBytes(kZeros, kFillBytesBefore) : nullptr;
    u8* after = fill ? CopyBytes(kZeros, 1) : nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (speed != speed_) {
            if (before && QueueLocked(before, kFillBytesBefore, 0)) before = nullptr;
            speed_ = speed;
            if (after && QueueLocked(after, 1, kFillDelayMs)) after = nullptr;
        }
    }
    FreeBytes(before); // not queued (or no change): ours to free
    FreeBytes(after);
}

void tSerialPort::Countdown() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (countdown_ == kNoCountdown) return;
    if (countdown_ < 1) {
        wake_ = true;
        Wake();
    } else {
        countdown_ -= 10;
    }
}

void tSerialPort::Close() {
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!closing_) closing_ = true;
        // Whoever takes the thread handle joins it; a thread that ends by itself with
        // its handle still here detaches itself.
        thread = std::move(thread_);
    }
    Wake();
    if (!thread.joinable()) return;
    // Interrupt code (the port's own receive call-back among it) and holders of the
    // kernel lock cannot wait: the thread is left to end by itself.
    if (IsInInterrupt() || KernelLockHeldByMe() || thread.get_id() == std::this_thread::get_id()) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (finished_) {
            thread.detach();
        } else {
            thread_ = std::move(thread);
        }
        return;
    }
    // Wait in 50 ms steps, waking the thread again after each, then join. A task waits
    // without holding the CPU, so the thread may still enter the unit meanwhile.
    HostWait([this, &thread] {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!changed_.wait_for(lock, std::chrono::milliseconds(kCloseStepMs), [this] { return finished_; })) {
            Wake();
        }
        lock.unlock();
        thread.join();
    });
}

void tSerialPort::Run() {
    char name[16];
    std::snprintf(name, sizeof name, "ComPort %d", int(number_));
    pthread_setname_np(pthread_self(), name);
    {
        std::unique_lock<std::mutex> lock(mutex_);
        started_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return go_; });
    }

    std::string path = SerialDevicePath(number_);
    u32 speed;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        speed = speed_;
    }
    fd_ = SerialLineOpen(path.c_str(), speed);
    if (fd_ < 0) {
        const int error = errno;
        DbgPrintf("COM%d: cannot open %s: %s", number_ + 1, path.c_str(), std::strerror(error));
        ReportOpenFailure(number_, path, error);
    } else {
        SetUpLine(speed);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = fd_ < 0;
        ready_ = true;
        changed_.notify_all();
    }
    if (fd_ >= 0) Loop();

    SerialLineClose(fd_);
    fd_ = -1;
    FreeBytes(inflight_.data);
    inflight_ = tQueuedBlock{};
    // Leave the table and the link's users, then let a waiting Close go on.
    owner_->Remove(number_, this);
    owner_->RemoveUser();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
        finished_ = true;
        if (thread_.joinable()) thread_.detach(); // nobody is closing: end on our own
        changed_.notify_all();
    }
    DropPort(this);
}

void tSerialPort::Loop() {
    for (;;) {
        bool writing = inflight_.data != nullptr;
        pollfd fds[2] = {{fd_, short(POLLIN | (writing ? POLLOUT : 0)), 0}, {wakeFd_, POLLIN, 0}};
        int timeout = -1;
        if (writing) {
            // Fall back on the expected end of the write should no readiness come.
            i32 left = i32(expectedEndMs_ - ClockMilliseconds());
            timeout = left > 0 ? left : 0;
        }
        int n = ::poll(fds, 2, timeout);
        if (n < 0 && errno != EINTR) {
            LineFailed("poll", errno);
            return;
        }
        if (fds[1].revents & POLLIN) {
            u64 value;
            ssize_t ignored = ::read(wakeFd_, &value, sizeof value);
            (void)ignored;
        }
        if (IsClosing()) return;
        if (fds[0].revents & (POLLERR | POLLNVAL)) {
            LineFailed("line error", EIO);
            return;
        }
        if (fds[0].revents & (POLLIN | POLLHUP)) {
            if (!ReadLine()) return;
        }
        if (inflight_.data && !WriteSome()) return;
        SendDue();
        if (fd_ < 0) return;
    }
}

// Reads what has arrived and hands it to the unit; false when the line failed.
bool tSerialPort::ReadLine() {
    u8 buffer[tSerial::kReceiveChunkBytes];
    ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
    if (n <= 0) {
        // An unplugged adapter reads EIO or hangs up for ever: give the port up once.
        LineFailed("read", n < 0 ? errno : EIO);
        return false;
    }
    tSerialReceive receive;
    void* context;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        receive = receive_;
        context = context_;
    }
    if (!receive) return true;
    gUnitEnter.load()();
    // A block of its own per delivery, so a receiver that keeps it never sees it change.
    u8* block = static_cast<u8*>(MemAlloc(u32(n)));
    if (block) {
        std::memcpy(block, buffer, size_t(n));
        KernelLock();
        AddRef(block);
        KernelUnlock();
        receive(context, block, u32(n));
        KernelLock();
        ReleaseRef(block, DeletePlainBlock);
    }
    gUnitExit.load()();
    return true;
}

// Sends the head block when it is due; starts its delay when it is not.
void tSerialPort::SendDue() {
    while (!inflight_.data) {
        tQueuedBlock block;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            wake_ = false;
            if (closing_ || count_ == 0) return;
            tQueuedBlock& head = queue_[head_];
            if (head.delay > 0 && countdown_ > 0) {
                if (countdown_ == kNoCountdown) countdown_ = head.delay;
                return;
            }
            block = head;
            head = tQueuedBlock{};
            head_ = (head_ + 1) % tSerial::kMaxQueuedBlocks;
            --count_;
            // More blocks waiting: the next poll (or the end of this write) sends on.
            countdown_ = count_ > 0 ? 0 : kNoCountdown;
        }
        if (!SendBlock(block)) return;
    }
}

bool tSerialPort::SendBlock(tQueuedBlock& block) {
    SetUpLine(block.speed);
    inflight_ = block;
    inflightDone_ = 0;
    u32 speed = block.speed ? block.speed : 1;
    expectedEndMs_ = ClockMilliseconds() + u32(u64(block.length) * 10 * 1000 / speed) + 1;
    return WriteSome();
}

// Writes what the driver takes of the block in flight; false when the line failed.
bool tSerialPort::WriteSome() {
    while (inflightDone_ < inflight_.length) {
        ssize_t n = ::write(fd_, inflight_.data + inflightDone_, inflight_.length - inflightDone_);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return true; // the rest when the line is writable
        if (n <= 0) {
            LineFailed("write", n < 0 ? errno : EIO);
            return false;
        }
        inflightDone_ += u32(n);
    }
    FreeBytes(inflight_.data);
    inflight_ = tQueuedBlock{};
    return true;
}

// Switches the line to the block's speed (after what was written has gone out), then
// sends one zero byte and gives it up to 20 ms to leave.
void tSerialPort::SetUpLine(u32 speed) {
    if (speed == lineSpeed_) return;
    if (!SerialLineSetSpeed(fd_, speed)) {
        DbgPrintf("COM%d: speed %u refused", number_ + 1, speed);
    }
    lineSpeed_ = speed;
    const u8 zero = 0;
    ssize_t ignored = ::write(fd_, &zero, 1);
    (void)ignored;
    u32 start = ClockMilliseconds();
    while (SerialLineOutputPending(fd_) > 0 && i32(ClockMilliseconds() - start) < i32(kSettleWaitMs)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void tSerialPort::LineFailed(const char* what, int error) {
    DbgPrintf("COM%d: %s failed (%s): port closed", number_ + 1, what, std::strerror(error));
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
}

// ---- tDataLink --------------------------------------------------------------------------

struct tDataLink::tState {
    mutable std::mutex mutex; // leaf lock
    std::condition_variable lastUserLeft;
    i16 users = 0;
    bool closing = false;
};

tDataLink::tDataLink() : state_(new tState) {}
tDataLink::~tDataLink() { delete state_; }

i32 tDataLink::Reset() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->users = 0;
    state_->closing = false;
    return 0;
}

void tDataLink::Close() {
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->closing = true;
    }
    HostWait([this] {
        std::unique_lock<std::mutex> lock(state_->mutex);
        state_->lastUserLeft.wait(lock, [this] { return state_->users <= 0; });
    });
}

bool tDataLink::IsClosing() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->closing;
}

bool tDataLink::AddUser() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->closing) return false;
    ++state_->users;
    return true;
}

void tDataLink::RemoveUser() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (--state_->users <= 0) state_->lastUserLeft.notify_all();
}

i16 tDataLink::Users() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->users;
}

// ---- tSerial ----------------------------------------------------------------------------

struct tSerial::tTable {
    tSerialPort* ports[kPorts] = {}; // counted references, under the kernel lock
};

tSerial::tSerial() : table_(new tTable) {}

tSerial::~tSerial() {
    for (i16 p = 0; p < kPorts; ++p) Remove(p);
    delete table_;
}

tSerialPort* tSerial::Acquire(i16 port) const {
    if (port < 0 || port >= kPorts) return nullptr;
    tKernelLockGuard lock; // the table's references change under the kernel lock
    tSerialPort* p = table_->ports[port];
    if (p) AddRef(p);
    return p;
}

bool tSerial::Open(i16 port, u32 bitsPerSecond, tSerialReceive receive, void* context) {
    if (port < 0 || port >= kPorts || IsSerialPortDisabled(port)) return false;
    if (tSerialPort* open = Acquire(port)) {
        open->SetSpeed(bitsPerSecond, true);
        DropPort(open);
        return false;
    }
    tSerialPort* p = new tSerialPort(this, port, bitsPerSecond);
    if (!p) return false;
    KernelLock();
    if (table_->ports[port]) { // opened meanwhile by another caller
        AddRef(p);
        ReleaseRef(p, DeletePort); // frees it, leaving the lock
        return false;
    }
    AddRef(p); // the table's reference
    table_->ports[port] = p;
    AddRef(p); // ours until Start returns: a port whose device fails to open may end meanwhile
    KernelUnlock();
    if (!p->Create()) {
        Remove(port, p);
        DropPort(p);
        return true; // as a device that failed to open: the port ends closed
    }
    p->Start(receive, context);
    DropPort(p);
    return true;
}

bool tSerial::Write(i16 port, const void* data, u32 length) {
    if (port > 3) return false;
    tSerialPort* p = Acquire(port);
    if (!p) return false;
    bool queued = p->Queue(data, length, 0);
    DropPort(p);
    return queued;
}

void tSerial::SetBaudRate(i16 port, u32 bitsPerSecond, bool fill) {
    if (tSerialPort* p = Acquire(port)) {
        p->SetSpeed(bitsPerSecond, fill);
        DropPort(p);
    }
}

void tSerial::Close(i16 port) {
    if (tSerialPort* p = Acquire(port)) {
        p->Close();
        DropPort(p);
    }
}

void tSerial::Poll() {
    for (i16 port = 0; port < kPorts; ++port) {
        if (tSerialPort* p = Acquire(port)) {
            p->Countdown();
            DropPort(p);
        }
    }
}

void tSerial::Remove(i16 port, tSerialPort* expected) {
    if (port < 0 || port >= kPorts) return;
    KernelLock();
    tSerialPort* p = table_->ports[port];
    if (!p || (expected && p != expected)) {
        KernelUnlock();
        return;
    }
    table_->ports[port] = nullptr;
    ReleaseRef(p, DeletePort); // leaves the lock

}

bool tSerial::IsOpen(i16 port) const {
    tSerialPort* p = Acquire(port);
    if (!p) return false;
    bool open = !p->IsClosing();
    DropPort(p);
    return open;
}

i32 tSerial::Reset() { return tDataLink::Reset(); }

void tSerial::Close() {
    for (i16 port = 0; port < kPorts; ++port) Close(port);
    tDataLink::Close();
}

namespace {
// Destroyed only by RunGlobalDestructors: port threads may outlive main otherwise.
constinit tGlobal<tSerial> gSerial{"COM ports (tSerial)"};
} // namespace

void BuildSerial() {
    gSerial.Build();
    SetComPollHook([] { Serial().Poll(); });
    SetTraceSerialWriter([](const void* data, u32 length) { return Serial().Write(1, data, length); });
}

tSerial& Serial() { return *gSerial; }

void SetSerialUnitEntryForTests(void (*enter)(), void (*exit)()) {
    gUnitEnter.store(enter ? enter : InterruptEnter);
    gUnitExit.store(exit ? exit : InterruptExit);
}
