/*
 * Starts, joins and detaches pthreads for the kernel. Both start functions go through Create,
 * which sets the stack size and passes entry point, argument and name to the new thread in a heap
 * record. ThreadStart copies and frees that record before it runs the caller's function, which may
 * never return.
 */
#include "kernel/port/host_thread.h"

#include <atomic>
#include <cstring>
#include <pthread.h>

namespace {

constinit std::atomic<bool> gFailNext{false};

struct tStartRecord {
    tHostThreadMain main;
    void* arg;
    char name[16];
};

void* ThreadStart(void* p) {
    tStartRecord rec = *static_cast<tStartRecord*>(p);
    delete static_cast<tStartRecord*>(p);
    pthread_setname_np(pthread_self(), rec.name);
    rec.main(rec.arg);
    return nullptr;
}

bool Create(const char* name, u32 stackBytes, tHostThreadMain main, void* arg, pthread_t* out) {
    // The exchange clears the flag as it reads it, so one request fails one start.
    if (gFailNext.exchange(false)) return false;
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    size_t stack = stackBytes < MinimumHostStackBytes() ? MinimumHostStackBytes() : stackBytes;
    // Rounds up to a multiple of 4096: 2000000 becomes 2002944.
    stack = (stack + 4095) & ~size_t(4095);
    bool ok = pthread_attr_setstacksize(&attr, stack) == 0;
    auto* rec = new tStartRecord{main, arg, {}};
    // The record starts zeroed and its last byte is not written, so a cut name stays terminated.
    std::strncpy(rec->name, name ? name : "", sizeof rec->name - 1);
    pthread_t th;
    if (ok) ok = pthread_create(&th, &attr, ThreadStart, rec) == 0;
    pthread_attr_destroy(&attr);
    if (!ok) {
        // No thread was started, so the record still belongs to this function.
        delete rec;
        return false;
    }
    if (out) *out = th;
    return true;
}

} // namespace

u32 MinimumHostStackBytes() {
#if defined(FF_ASAN) || defined(FF_TSAN)
    return 1024 * 1024;
#else
    return 256 * 1024;
#endif
}

bool StartTaskHostThread(const char* name, u32 stackBytes, tHostThreadMain main, void* arg,
                         tHostThreadHandle* handle) {
    static_assert(sizeof(pthread_t) <= sizeof(tHostThreadHandle));
    pthread_t th;
    if (!Create(name, stackBytes, main, arg, &th)) return false;
    *handle = static_cast<tHostThreadHandle>(th);
    return true;
}

void JoinHostThread(tHostThreadHandle handle) {
    if (handle != 0) pthread_join(static_cast<pthread_t>(handle), nullptr);
}

void DetachThisHostThread() { pthread_detach(pthread_self()); }

tJoinableHostThread::~tJoinableHostThread() { Join(); }

bool tJoinableHostThread::Start(const char* name, u32 stackBytes, tHostThreadMain main,
                                void* arg) {
    // Another start would overwrite the handle of a thread not yet joined; after Join the object
    // can be started again.
    if (started_) return false;
    pthread_t th;
    if (!Create(name, stackBytes, main, arg, &th)) return false;
    static_assert(sizeof(pthread_t) <= sizeof(unsigned long));
    handle_ = static_cast<unsigned long>(th);
    started_ = true;
    return true;
}

void tJoinableHostThread::Join() {
    if (!started_) return;
    pthread_join(static_cast<pthread_t>(handle_), nullptr);
    started_ = false;
}

void FailNextHostThreadStartForTests() { gFailNext.store(true); }
