/*
 * Serves the chart library's file calls from the Flash file stream, which opens by id, so opening
 * by name ends in false. Seek, Tell and Read share one position: the stream's own or, at and past
 * the end, the number kept in pastEnd. The stream is opened, closed, moved and read under one
 * adapter mutex, which BuildAdapterMutex has to build first.
 */
#include "storage/chartlib/nav_file.h"

#include "kernel/global_object.h"
#include "storage/storage_globals.h"

#include "kernel/mutex.h"

namespace ChartLib {

namespace {

constinit tGlobal<tMutex> gAdapterMutex{"chart-library adapter mutex"};
inline tMutex& AdapterMutex() { return *gAdapterMutex; }

} // namespace

void BuildAdapterMutex() { gAdapterMutex.Build(); }

NavFile::NavFile(const char* name, int mode) { Open(name, mode); }

NavFile::~NavFile() { Close(); }

bool NavFile::Open(const char* name, int mode) {
    // The current file is closed before the mode is checked, so even a call with a bad mode ends
    // it.
    Close();
    (void)name;
    if (mode != kModeRead && mode != kModeReadWrite && mode != kModeWrite && mode != kModeAppend) return false;
    if (impl_) impl_->name.clear();
    return false;
}

bool NavFile::OpenById(u32 fileId, u32, u32) {
    Close();
    if (!impl_) return false;
    tMutexGuard g(AdapterMutex());
    // A value left from the previous file would make Read return 0 at once.
    impl_->pastEnd = -1;
    impl_->stream.Open(fileId, true);
    return impl_->IsOpen();
}

void NavFile::Close() {
    if (!impl_) return;
    tMutexGuard g(AdapterMutex());
    if (impl_->IsOpen()) impl_->stream.Close();
}

bool NavFile::IsOpen() const { return impl_ && impl_->IsOpen(); }

void NavFile::GetName(std::string& out) const { out = impl_ ? impl_->name : std::string(); }

std::string NavFile::GetName() const { return impl_ ? impl_->name : std::string(); }

int NavFile::Seek(long offset, int whence) {
    if (whence < 0 || whence > 2) return -1;
    if (!IsOpen()) return 1;
    tMutexGuard g(AdapterMutex());
    // pastEnd comes first: while it is set, the stream still stands at an older place.
    long here = impl_->pastEnd >= 0 ? impl_->pastEnd : long(impl_->stream.Position());
    long base = whence == 0 ? 0 : whence == 1 ? here : long(impl_->stream.Length());
    // Both parts lie within 32 bits here, so the sum cannot overflow.
    if (offset < -0xFFFFFFFFL || offset > 0xFFFFFFFFL) return -1;
    long target = base + offset;
    if (target < 0 || target > 0x7FFFFFFF) return -1;
    // The length itself counts as past the end. In a 100-byte file Seek(0, 2) stores 100 in
    // pastEnd; Seek(-10, 1) then gives 90 and moves the stream again.
    if (target >= impl_->stream.Length()) {
        impl_->pastEnd = target;
    } else {
        impl_->pastEnd = -1;
        impl_->stream.Seek(i32(target));
    }
    return 0;
}

long NavFile::Tell() const {
    if (!IsOpen()) return 0;
    tMutexGuard g(AdapterMutex());
    return impl_->pastEnd >= 0 ? impl_->pastEnd : long(impl_->stream.Position());
}

long NavFile::Read(void* buffer, long count) {
    if (!IsOpen() || count <= 0 || !buffer) return 0;
    tMutexGuard g(AdapterMutex());
    if (impl_->pastEnd >= 0) return 0;
    // The stream reads zeros past the end; only the file's own bytes count.
    long left = long(impl_->stream.Length()) - long(impl_->stream.Position());
    if (left <= 0) return 0;
    long want = count < left ? count : left;
    if (want > 0x7FFFFFFF) want = 0x7FFFFFFF;
    return impl_->stream.Read(buffer, i32(want));
}

bool NavFile::Remove() {
    Close();
    return false;
}

} // namespace ChartLib

void BuildChartAdapterMutex() { ChartLib::BuildAdapterMutex(); }
