#include "services/download/download_status.h"

#include "kernel/kernel_lock.h"

namespace {

// Under the kernel lock: the copies are a few words and never block.
constinit tDownloadStatus gStatus{};

} // namespace

tDownloadStatus ReadDownloadStatus() {
    tKernelLockGuard lock;
    return gStatus;
}

void WriteDownloadStatus(const tDownloadStatus& status) {
    tKernelLockGuard lock;
    gStatus = status;
}
