/*
 * Joins writes that follow one another in one file into a single run, which Flush passes on in one
 * DeviceFileWriteAt call. A refused Append changes nothing, so the owner can flush and repeat it.
 */
#include "host/files/write_behind.h"

#include "host/files/device_io.h"

#include <cstring>

bool tWriteBehind::Append(i32 fd, u64 offset, const void* data, u32 count) {
    if (fd < 0 || count > capacity_) return false;
    if (Pending()) {
        // With a start of 8192 and 8192 bytes gathered, offset 16384 alone continues the run.
        if (fd != fd_ || offset != start_ + bytes_.size() || bytes_.size() + count > capacity_) return false;
    } else {
        fd_ = fd;
        start_ = offset;
        bytes_.clear();
        if (bytes_.capacity() < capacity_) bytes_.reserve(capacity_);
    }
    const u8* p = static_cast<const u8*>(data);
    bytes_.insert(bytes_.end(), p, p + count);
    return true;
}

bool tWriteBehind::Flush() {
    if (!Pending()) {
        Drop();
        return true;
    }
    bool ok = DeviceFileWriteAt(fd_, start_, bytes_.data(), u32(bytes_.size()));
    Drop();
    return ok;
}

void tWriteBehind::Drop() {
    fd_ = -1;
    start_ = 0;
    bytes_.clear();
}
