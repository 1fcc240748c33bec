// ChartLib::NavFile: a read-only file of the Flash package for an outside chart library,
// over the device file stream. Every stream operation of every NavFile holds one
// adapter-wide mutex.
#pragma once

#include "storage/chartlib/nav_pimpl.h"
#include "storage/flash/file_read.h"

#include <string>

namespace ChartLib {

namespace Detail {

class NavFileImpl : public NavImplBase {
public:
    tFileRead stream;
    std::string name;
    // A position at or past the end is kept here rather than moving the stream's window
    // off the file; -1 while the stream holds the position.
    long pastEnd = -1;
    bool IsOpen() const { return stream.IsOpen(); }
};

} // namespace Detail

class NavFile : public NavPimpl<Detail::NavFileImpl> {
public:
    // Open modes and the texts they stand for.
    enum : int { kModeRead = 1, kModeReadWrite = 2, kModeWrite = 4, kModeAppend = 8 };

    NavFile() = default;
    NavFile(const char* name, int mode);
    ~NavFile();

    // The device stream opens files by id only: checks the mode, then false.
    bool Open(const char* name, int mode);
    // Opens a file of the Flash file table for reading (its blocks checked).
    bool OpenById(u32 fileId, u32 reserved1 = 0, u32 reserved2 = 0);
    void Close();
    bool IsOpen() const;
    void GetName(std::string& out) const;
    std::string GetName() const;

    // 0 done, -1 for a bad whence (0 start, 1 current, 2 end) or a target before the
    // start, 1 when no file is open.
    int Seek(long offset, int whence);
    long Tell() const;
    // The bytes actually read (fewer at the end of the file).
    long Read(void* buffer, long count);
    long Write(const void*, long) { return 0; }
    void Flush() {}
    bool Remove();
    static bool CanRemove() { return false; }
};

// Builds the adapter's mutex (the entry of BuildChartAdapterMutex).
void BuildAdapterMutex();

} // namespace ChartLib
