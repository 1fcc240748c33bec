// tWriteBehind: gathers consecutive writes to one host file and hands them to the host in
// large pieces. A card shown from host files is written one 8 KiB unit at a time, and a
// host write call costs far more than copying 8 KiB, so the units of a file being written
// in order are collected here and written together: when the run is full, when a write
// does not continue it, and whenever the owner asks (before it reads, cuts or closes the
// file, and at power-off).
//
// Only the owner's calls touch it (the devices call it under the file-system lock). A
// failed host write drops the gathered run; the owner learns which file lost what from
// Flush's result and the run's start.
#pragma once

#include "kernel/types.h"

#include <vector>

class tWriteBehind {
public:
    static constexpr u32 kDefaultBytes = 256 * 1024;

    explicit tWriteBehind(u32 capacity = kDefaultBytes) : capacity_(capacity) {}
    tWriteBehind(const tWriteBehind&) = delete;
    tWriteBehind& operator=(const tWriteBehind&) = delete;

    // Takes the bytes without a host call when they continue the gathered run of the same
    // file (or start a run when none is gathered) and fit; false leaves everything as it
    // was, and the owner flushes and writes again.
    bool Append(i32 fd, u64 offset, const void* data, u32 count);
    // Writes the gathered run to its file; true when there was none. The run is gone
    // afterwards either way.
    bool Flush();
    // Forgets the gathered run unwritten (its file is gone).
    void Drop();

    bool Pending() const { return fd_ >= 0 && !bytes_.empty(); }
    bool Holds(i32 fd) const { return Pending() && fd_ == fd; }
    i32 File() const { return fd_; }
    u64 Start() const { return start_; }
    u32 Capacity() const { return capacity_; }

private:
    u32 capacity_;
    i32 fd_ = -1;
    u64 start_ = 0;
    std::vector<u8> bytes_; // host heap, like a stdio buffer
};
