// ChartLib::NavMutex: the chart library's mutex, a task mutex (re-entrant for its owner).
#pragma once

#include "kernel/mutex.h"
#include "storage/chartlib/nav_pimpl.h"

namespace ChartLib {

namespace Detail {

class NavMutexImpl : public NavImplBase {
public:
    tMutex mutex;
};

} // namespace Detail

class NavMutex : public NavPimpl<Detail::NavMutexImpl> {
public:
    void Lock() {
        if (impl_) impl_->mutex.Lock();
    }
    bool TryLock() { return impl_ && impl_->mutex.TryLock(); }
    void Unlock() {
        if (impl_) impl_->mutex.Unlock();
    }
};

} // namespace ChartLib
