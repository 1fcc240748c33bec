// The shapes an outside chart library expects of its host's classes: an implementation
// object behind a pointer, owned by the public object.
#pragma once

#include "kernel/heap_object.h"

namespace ChartLib {

class NavImplBase : public tHeapObject {
public:
    virtual ~NavImplBase() = default;
};

template <class Impl>
class NavPimpl {
public:
    NavPimpl() : impl_(new Impl) {} // firmware heap: null when it is exhausted
    ~NavPimpl() { delete impl_; }
    NavPimpl(const NavPimpl&) = delete;
    NavPimpl& operator=(const NavPimpl&) = delete;

    Impl* GetImpl() const { return impl_; }

protected:
    Impl* impl_;
};

} // namespace ChartLib
